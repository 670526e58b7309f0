/*
 * Maps a picture's file name to a GL texture, decoding the file on the first request and answering
 * from the map afterwards. A file that fails to load is entered too, under the shared white
 * texture, so it is neither read nor warned about again. Construction, first lookups and
 * destruction need a current GL context.
 */
#include "render/TextureCache.h"

#include <stb_image.h>

#include <ostream>

namespace sg::render {

GLuint make_texture(int width, int height, const unsigned char* rgba, bool repeat) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The default minifying filter reads mipmaps; with only level 0 uploaded, the texture would be
    // incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return texture;
}

TextureCache::TextureCache(std::ostream& warnings) : warnings_(warnings) {
    const unsigned char texel[4] = {255, 255, 255, 255};
    white_ = make_texture(1, 1, texel, true);
}

TextureCache::~TextureCache() {
    // Files that failed to load all hold white_, so the loop skips it and it is deleted once
    // afterwards.
    for (auto& [file, texture] : textures_)
        if (texture != white_) glDeleteTextures(1, &texture);
    glDeleteTextures(1, &white_);
}

GLuint TextureCache::texture_of(const Texture& picture) {
    auto found = textures_.find(std::string_view(picture.file));
    if (found != textures_.end()) return found->second;
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(picture.file.c_str(), &width, &height, &channels, 4);
    GLuint texture = white_;
    if (pixels) {
        // materials may tile their picture (a scrolling road); screen pictures never reach the edge
        texture = make_texture(width, height, pixels, true);
        stbi_image_free(pixels);
    } else {
        warnings_ << "spireguard: cannot read the picture " << picture.file << " (" << stbi_failure_reason()
                  << "); it is drawn plain\n";
    }
    textures_.emplace(picture.file, texture);
    return texture;
}

}  // namespace sg::render
