#pragma once
// Label texts laid out and drawn from a TrueType font with stb_truetype, on the CPU: the same
// glyphs on a desktop and in a browser. Lines break at newlines and, given a width, between words
// (a word wider than the line breaks between its letters); each line is aligned within the widest.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sg::render {

enum class TextAlign : std::uint8_t { left, center, right };

// A drawn text: one coverage byte a pixel, rows top first.
struct AlphaImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> alpha;
};

class Font {
public:
    // Reads the font file; an empty font (loaded() false, with `error` set) when it cannot.
    explicit Font(const std::filesystem::path& file);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool loaded() const { return loaded_; }
    const std::string& error() const { return error_; }

    // The text at `pixel_size` pixels to the em; `wrap_pixels` 0 breaks lines only at newlines.
    // An empty image for an empty text or an unloaded font.
    AlphaImage draw(std::string_view text, int pixel_size, int wrap_pixels, TextAlign align) const;

    // The lines `text` breaks into at that size and width, as byte ranges of `text` (spaces at a
    // break belong to no line).
    std::vector<std::string_view> lines(std::string_view text, int pixel_size, int wrap_pixels) const;
    // Width in pixels of one line of text.
    float line_width(std::string_view line, int pixel_size) const;
    // Pixels from one line's top to the next one's at that size; 0 for an unloaded font.
    int line_height(int pixel_size) const;

private:
    struct Info;
    std::vector<unsigned char> data_;
    std::unique_ptr<Info> info_;
    bool loaded_ = false;
    std::string error_;
};

// The font labels are drawn with.
std::filesystem::path default_font_file();

// The code points of UTF-8 text; a broken sequence counts as U+FFFD and moves on one byte.
std::vector<char32_t> decode_utf8(std::string_view text);

}  // namespace sg::render
