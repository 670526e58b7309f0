#pragma once
// GL textures of the game's pictures (PNG files), loaded on first use and kept for the run.
#include "render/Gl.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/World.h"
#include "platform/rendering.h"

namespace sg::render {

class TextureCache {
public:
    explicit TextureCache(std::ostream& warnings);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The picture's texture; a plain white one (with one warning) for a file that does not load.
    GLuint texture_of(const Texture& picture);
    // One white texel, for what has no picture: the shaders then multiply by 1.
    GLuint white() const { return white_; }

private:
    std::ostream& warnings_;
    GLuint white_ = 0;
    std::unordered_map<std::string, GLuint, StringHash, std::equal_to<>> textures_;
};

// An RGBA8 texture from rows top first; linear filtering, clamped or repeated at the edges.
GLuint make_texture(int width, int height, const unsigned char* rgba, bool repeat);

}  // namespace sg::render
