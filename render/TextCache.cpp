/*
 * Keeps a GL texture for each combination of text, size, wrap width and alignment, drawn when
 * first asked for. The map finds the text, then the list under it is searched for the other three.
 * Each request stamps its entry with the frame counter, which finish_frame advances and measures
 * ages against. Textures are deleted there and in the destructor, so both need the GL context
 * current.
 */
#include "render/TextCache.h"

#include <algorithm>
#include <ostream>

#include "render/TextureCache.h"

namespace sg::render {

namespace {
// Two seconds at 60 frames a second.
constexpr std::uint64_t kKeepFrames = 120;
constexpr int kLargestPixels = 512;
}  // namespace

std::filesystem::path TextCache::default_font() { return default_font_file(); }

TextCache::TextCache(const std::filesystem::path& font_file, std::ostream& warnings)
    : warnings_(warnings), font_(font_file) {
    if (!font_.loaded())
        warnings_ << "spireguard: cannot read the font " << font_file.string() << " (" << font_.error()
                  << "; Debian's fonts-dejavu-core has it); labels are blank\n";
}

TextCache::~TextCache() {
    for (auto& [text, entries] : entries_)
        for (Entry& entry : entries)
            if (entry.made.texture) glDeleteTextures(1, &entry.made.texture);
}

// The reference points into the text's list. Another size of the same text may move it and
// finish_frame may drop it, so it is for use before either.
const TextTexture& TextCache::text(std::string_view text, int pixel_size, int wrap_pixels, TextAlign align) {
    static const TextTexture nothing;
    if (!font_.loaded() || text.empty() || pixel_size <= 0) return nothing;
    // Clamped before the search, so sizes 600 and 512 share one entry.
    pixel_size = std::min(pixel_size, kLargestPixels);
    auto found = entries_.find(text);
    if (found == entries_.end()) found = entries_.emplace(std::string(text), std::vector<Entry>{}).first;
    for (Entry& entry : found->second)
        if (entry.pixel_size == pixel_size && entry.wrap_pixels == wrap_pixels && entry.align == align) {
            entry.last_used = frame_;
            return entry.made;
        }
    found->second.push_back({pixel_size, wrap_pixels, align, draw(text, pixel_size, wrap_pixels, align), frame_});
    return found->second.back().made;
}

TextTexture TextCache::draw(std::string_view text, int pixel_size, int wrap_pixels, TextAlign align) {
    const AlphaImage drawn = font_.draw(text, pixel_size, wrap_pixels, align);
    if (drawn.alpha.empty()) return {};
    rgba_.resize(drawn.alpha.size() * 4);
    for (std::size_t i = 0; i < drawn.alpha.size(); ++i) {
        // The colour is white even where coverage is 0: the alpha is straight, not premultiplied.
        rgba_[4 * i] = rgba_[4 * i + 1] = rgba_[4 * i + 2] = 255;
        rgba_[4 * i + 3] = drawn.alpha[i];
    }
    TextTexture made;
    made.width = drawn.width;
    made.height = drawn.height;
    made.texture = make_label_texture(drawn.width, drawn.height, rgba_.data());
    return made;
}

GLuint make_label_texture(int width, int height, const unsigned char* rgba) {
    const GLuint texture = make_texture(width, height, rgba, false);
    // a label is drawn texel for pixel at whole pixels, where a linear filter reads what the nearest
    // texel holds; the nearest look-up is the software rasteriser's smaller shader to compile and run
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return texture;
}

void TextCache::finish_frame() {
    ++frame_;
    // Sweeping on every 30th frame only, a texture goes 120 to 149 frames after its last use: one
    // last used at frame 1 is let go at 150.
    if (frame_ % 30 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        std::erase_if(it->second, [&](Entry& entry) {
            if (frame_ - entry.last_used < kKeepFrames) return false;
            if (entry.made.texture) glDeleteTextures(1, &entry.made.texture);
            return true;
        });
        // Emptied texts leave the map too, or their keys would pile up.
        it = it->second.empty() ? entries_.erase(it) : std::next(it);
    }
}

std::size_t TextCache::size() const {
    std::size_t count = 0;
    for (const auto& [text, entries] : entries_) count += entries.size();
    return count;
}

}  // namespace sg::render
