/*
 * Turns UTF-8 text into an 8-bit coverage image with stb_truetype. Drawing first breaks the text
 * into lines, measures each to size the image, then walks the characters again to place their
 * glyphs. Measuring and placing use the same decoder, advances and kerning, so the glyphs land
 * where the measured widths expect them. The font file's bytes stay in data_ because stb_truetype
 * reads them on each call.
 */
#include "render/TextRaster.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace sg::render {

struct Font::Info {
    // Points into the bytes given to stbtt_InitFont, so data_ must not be changed or reallocated
    // while the font is in use.
    stbtt_fontinfo font{};
};

namespace {

// Reads the sequence length from the lead byte's high bits; 0 means the byte cannot start a
// character, as with a continuation byte.
std::size_t utf8_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

// The code point at `at` and the bytes it takes.
std::pair<char32_t, std::size_t> next_code_point(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = utf8_length(lead);
    // A bad lead or a sequence cut off by the end gives the replacement character and takes one
    // byte, so callers' loops move on and pick up at the next good lead.
    if (length == 0 || at + length > text.size()) return {0xFFFD, 1};
    if (length == 1) return {lead, 1};
    // The mask keeps the lead's payload bits, 0x0F for length 3. The bytes E2 82 AC go 0x2, 0x82,
    // 0x20AC, the euro sign.
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return {0xFFFD, 1};
        code = (code << 6) | (next & 0x3F);
    }
    return {code, length};
}

// Testing single bytes is enough: in UTF-8 no byte of a longer sequence equals a space or tab.
bool is_space(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<char32_t> decode_utf8(std::string_view text) {
    std::vector<char32_t> codes;
    for (std::size_t at = 0; at < text.size();) {
        const auto [code, length] = next_code_point(text, at);
        codes.push_back(code);
        at += length;
    }
    return codes;
}

Font::Font(const std::filesystem::path& file) : info_(std::make_unique<Info>()) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error_ = "cannot open the file";
        return;
    }
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Index 0 is the first font of a collection, or the only one of a plain file. Empty data skips
    // the call, which would read a header that is not there.
    const int offset = data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(data_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info_->font, data_.data(), offset)) {
        error_ = "not a TrueType font";
        data_.clear();
        return;
    }
    loaded_ = true;
}

Font::~Font() = default;

std::filesystem::path default_font_file() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

int Font::line_height(int pixel_size) const {
    if (!loaded_ || pixel_size <= 0) return 0;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForMappingEmToPixels(&info_->font, static_cast<float>(pixel_size));
    // stb_truetype gives the descent as negative, so subtracting it adds its depth. Ascent 1900,
    // descent -483 and gap 0 at scale 0.01 give 23.83, rounded up to 24 rows.
    return static_cast<int>(std::ceil(scale * static_cast<float>(ascent - descent + gap)));
}

float Font::line_width(std::string_view line, int pixel_size) const {
    if (!loaded_) return 0;
    const float scale = stbtt_ScaleForMappingEmToPixels(&info_->font, static_cast<float>(pixel_size));
    float width = 0;
    char32_t previous = 0;
    for (std::size_t at = 0; at < line.size();) {
        const auto [code, length] = next_code_point(line, at);
        at += length;
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info_->font, static_cast<int>(code), &advance, &bearing);
        // Kerning belongs to a pair, so the first character of a line has none.
        if (previous) width += scale * static_cast<float>(stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(previous), static_cast<int>(code)));
        width += scale * static_cast<float>(advance);
        previous = code;
    }
    return width;
}

// The pieces are views into `text`, which must outlive them. An empty paragraph, also the one
// after a final newline, still gives an empty line.
std::vector<std::string_view> Font::lines(std::string_view text, int pixel_size, int wrap_pixels) const {
    std::vector<std::string_view> out;
    const auto fits = [&](std::string_view piece) {
        // The 0.01 absorbs float rounding, so a piece exactly as wide as the limit stays whole.
        return wrap_pixels <= 0 || line_width(piece, pixel_size) <= static_cast<float>(wrap_pixels) + 0.01f;
    };
    std::size_t paragraph_start = 0;
    for (;;) {
        const std::size_t newline = text.find('\n', paragraph_start);
        std::string_view paragraph = text.substr(paragraph_start, newline == std::string_view::npos ? std::string_view::npos : newline - paragraph_start);
        // greedy: as many words as fit; a word alone that does not fit breaks between letters
        std::size_t start = 0;
        while (true) {
            if (fits(paragraph.substr(start))) {
                out.push_back(paragraph.substr(start));
                break;
            }
            std::size_t end = start, best = std::string_view::npos;
            while (end < paragraph.size()) {
                std::size_t word_end = end;
                while (word_end < paragraph.size() && is_space(paragraph[word_end])) ++word_end;
                while (word_end < paragraph.size() && !is_space(paragraph[word_end])) ++word_end;
                // Each try takes the blanks before a word along with it. If "aa bb cc" has room
                // for "aa bb", the tries end at 2, 5 and 8; the last fails and best stays 5.
                if (!fits(paragraph.substr(start, word_end - start))) break;
                best = end = word_end;
            }
            std::size_t next = 0;
            if (best == std::string_view::npos || best == start) {
                // not even the first word fits: as many letters as fit, at least one
                std::size_t cut = start + next_code_point(paragraph, start).second;
                while (cut < paragraph.size()) {
                    const std::size_t longer = cut + next_code_point(paragraph, cut).second;
                    if (is_space(paragraph[cut]) || !fits(paragraph.substr(start, longer - start))) break;
                    cut = longer;
                }
                best = next = cut;
            } else {
                next = best;
            }
            out.push_back(paragraph.substr(start, best - start));
            while (next < paragraph.size() && is_space(paragraph[next])) ++next;
            // Blanks at a break belong to neither line, and a paragraph that ends in them gets no
            // extra empty line.
            if (next >= paragraph.size()) break;
            start = next;
        }
        if (newline == std::string_view::npos) break;
        paragraph_start = newline + 1;
    }
    return out;
}

AlphaImage Font::draw(std::string_view text, int pixel_size, int wrap_pixels, TextAlign align) const {
    AlphaImage image;
    if (!loaded_ || text.empty() || pixel_size <= 0) return image;
    const stbtt_fontinfo& font = info_->font;
    const float scale = stbtt_ScaleForMappingEmToPixels(&font, static_cast<float>(pixel_size));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
    const int line_height = this->line_height(pixel_size);
    // A whole-pixel baseline lets the vertical subpixel shift below stay 0 on each line.
    const float baseline = std::round(scale * static_cast<float>(ascent));

    const std::vector<std::string_view> broken = lines(text, pixel_size, wrap_pixels);
    std::vector<float> widths;
    widths.reserve(broken.size());
    float widest = 0;
    for (std::string_view line : broken) {
        widths.push_back(line_width(line, pixel_size));
        widest = std::max(widest, widths.back());
    }
    // The pen starts at x 1, which leaves one of the two extra columns on each side.
    image.width = std::max(1, static_cast<int>(std::ceil(widest)) + 2);  // a pixel either side for overhangs
    image.height = std::max(1, line_height * static_cast<int>(broken.size()));
    image.alpha.assign(static_cast<std::size_t>(image.width) * image.height, 0);

    std::vector<unsigned char> glyph;
    for (std::size_t l = 0; l < broken.size(); ++l) {
        float x = 1;
        // Offsets are rounded to whole pixels, so alignment does not change how a line's glyphs
        // are sampled. A 31 pixel line in a 50 pixel block moves by 9.5, rounded to 10, and starts
        // at 11.
        if (align == TextAlign::center) x += std::round((widest - widths[l]) * 0.5f);
        else if (align == TextAlign::right) x += std::round(widest - widths[l]);
        const float y = baseline + static_cast<float>(line_height) * static_cast<float>(l);
        char32_t previous = 0;
        for (std::size_t at = 0; at < broken[l].size();) {
            const auto [code, length] = next_code_point(broken[l], at);
            at += length;
            const int cp = static_cast<int>(code);
            if (previous) x += scale * static_cast<float>(stbtt_GetCodepointKernAdvance(&font, static_cast<int>(previous), cp));
            previous = code;
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&font, cp, &advance, &bearing);
            // The pen's fraction goes into the glyph's sampling and its whole part into the
            // position: x 10.25 gives shift 0.25 and column 10 plus x0. The box and the bitmap
            // calls must get the same shift, or the size would not match the pixels.
            const float shift = x - std::floor(x);
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetCodepointBitmapBoxSubpixel(&font, cp, scale, scale, shift, 0, &x0, &y0, &x1, &y1);
            const int w = x1 - x0, h = y1 - y0;
            // A space has an empty box: nothing is drawn, but the advance below still counts.
            if (w > 0 && h > 0) {
                glyph.assign(static_cast<std::size_t>(w) * h, 0);
                stbtt_MakeCodepointBitmapSubpixel(&font, glyph.data(), w, h, w, scale, scale, shift, 0, cp);
                const int left = static_cast<int>(std::floor(x)) + x0;
                // y0 is counted downwards from the baseline and is negative above it: baseline 12
                // and y0 -9 put the glyph's top on row 3.
                const int top = static_cast<int>(y) + y0;
                for (int gy = 0; gy < h; ++gy) {
                    const int py = top + gy;
                    // The image is sized from advances and line heights, not from ink, so a glyph
                    // reaching past an edge is clipped here.
                    if (py < 0 || py >= image.height) continue;
                    for (int gx = 0; gx < w; ++gx) {
                        const int px = left + gx;
                        if (px < 0 || px >= image.width) continue;
                        unsigned char& to = image.alpha[static_cast<std::size_t>(py) * image.width + px];
                        // neighbouring glyphs may overlap by a pixel: keep the stronger coverage
                        to = std::max(to, glyph[static_cast<std::size_t>(gy) * w + gx]);
                    }
                }
            }
            x += scale * static_cast<float>(advance);
        }
    }
    return image;
}

}  // namespace sg::render
