#pragma once
// Label texts drawn from the font (render/TextRaster.h) into GL textures, one per distinct text,
// size, wrap width and alignment. A text not drawn for a couple of seconds is let go, so a counting label does not keep
// every number it ever showed.
#include "render/Gl.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/World.h"
#include "render/TextRaster.h"

namespace sg::render {

struct TextTexture {
    GLuint texture = 0;
    int width = 0;  // pixels
    int height = 0;
};

class TextCache {
public:
    // The font the labels use; a missing file leaves the labels blank, with one warning.
    static std::filesystem::path default_font();

    TextCache(const std::filesystem::path& font_file, std::ostream& warnings);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool has_font() const { return font_.loaded(); }
    // White text with its alpha; `wrap_pixels` 0: lines break only at newlines. An empty texture
    // (width 0) when nothing can be drawn.
    const TextTexture& text(std::string_view text, int pixel_size, int wrap_pixels, TextAlign align);
    // Once per drawn frame: lets go of the texts unused for a while.
    void finish_frame();
    std::size_t size() const;

private:
    struct Entry {
        int pixel_size;
        int wrap_pixels;
        TextAlign align;
        TextTexture made;
        std::uint64_t last_used;
    };
    TextTexture draw(std::string_view text, int pixel_size, int wrap_pixels, TextAlign align);

    std::ostream& warnings_;
    Font font_;
    std::vector<unsigned char> rgba_;  // the drawn text as texels; keeps its capacity
    std::unordered_map<std::string, std::vector<Entry>, StringHash, std::equal_to<>> entries_;
    std::uint64_t frame_ = 0;
};

// An RGBA8 texture read texel for pixel (nearest texel, clamped), as a label's is.
GLuint make_label_texture(int width, int height, const unsigned char* rgba);

}  // namespace sg::render
