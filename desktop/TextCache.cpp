/*
 * Keeps drawn labels as GL textures, so a text shown frame after frame is drawn by SDL_ttf only
 * once. Entries are grouped by their string, then told apart by size, wrap width and alignment. A
 * lookup stamps its entry with the current frame, and finish_frame advances that count and frees
 * what has gone unused. Drawing, sweeping and destruction all call GL, so its context must be
 * current for each.
 */
#include "desktop/TextCache.h"

#include <algorithm>
#include <ostream>

#include "desktop/TextureCache.h"

namespace sg::desktop {

namespace {
// Two seconds at 60 frames a second.
constexpr std::uint64_t kKeepFrames = 120;
constexpr int kLargestPixels = 512;
}  // namespace

std::filesystem::path TextCache::default_font() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

TextCache::TextCache(const std::filesystem::path& font_file, std::ostream& warnings) : warnings_(warnings) {
    // TTF_Init counts its callers, so each cache may start and stop it
    if (TTF_Init() != 0) {
        warnings_ << "spireguard: the font library does not start (" << TTF_GetError() << "); labels are blank\n";
        return;
    }
    ttf_started_ = true;
    // Only the opening size; draw() changes it as needed and records it here, so font_size_ tells
    // what the font is set to.
    font_size_ = 24;
    font_ = TTF_OpenFont(font_file.c_str(), font_size_);
    if (!font_)
        warnings_ << "spireguard: cannot open the font " << font_file.string() << " (" << TTF_GetError()
                  << "; Debian's fonts-dejavu-core has it); labels are blank\n";
}

// The textures go first, while the GL context must still exist, and the font is closed before the
// library that owns its internals is stopped.
TextCache::~TextCache() {
    for (auto& [text, entries] : entries_)
        for (Entry& entry : entries)
            if (entry.made.texture) glDeleteTextures(1, &entry.made.texture);
    if (font_) TTF_CloseFont(font_);
    if (ttf_started_) TTF_Quit();
}

// The reference points into the cache: another call for the same string in a new size may move the
// entries, and finish_frame may drop them, so copy the result or use it at once.
const TextTexture& TextCache::text(std::string_view text, int pixel_size, int wrap_pixels, TextAlign align) {
    static const TextTexture nothing;
    if (!font_ || text.empty() || pixel_size <= 0) return nothing;
    // Clamped before the lookup, so requests for 600 and 900 pixels share the one entry at 512.
    pixel_size = std::min(pixel_size, kLargestPixels);
    auto found = entries_.find(text);
    if (found == entries_.end()) found = entries_.emplace(std::string(text), std::vector<Entry>{}).first;
    for (Entry& entry : found->second)
        if (entry.pixel_size == pixel_size && entry.wrap_pixels == wrap_pixels && entry.align == align) {
            entry.last_used = frame_;
            return entry.made;
        }
    // A failed draw is stored too, as a blank, so it is not tried again on every frame but only
    // after the entry has aged out.
    found->second.push_back({pixel_size, wrap_pixels, align, draw(text, pixel_size, wrap_pixels, align), frame_});
    return found->second.back().made;
}

TextTexture TextCache::draw(std::string_view text, int pixel_size, int wrap_pixels, TextAlign align) {
    // A size change makes SDL_ttf discard its cached glyphs, so it is made only when the size
    // differs.
    if (pixel_size != font_size_) {
        TTF_SetFontSize(font_, pixel_size);
        font_size_ = pixel_size;
    }
    TTF_SetFontWrappedAlign(font_, align == TextAlign::left     ? TTF_WRAPPED_ALIGN_LEFT
                                   : align == TextAlign::right ? TTF_WRAPPED_ALIGN_RIGHT
                                                               : TTF_WRAPPED_ALIGN_CENTER);
    // SDL_ttf wants a terminated string, which a string_view does not promise. A wrap width of 0
    // breaks lines at newlines only.
    scratch_.assign(text);
    SDL_Surface* drawn =
        TTF_RenderUTF8_Blended_Wrapped(font_, scratch_.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrap_pixels));
    if (!drawn) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    if (!rgba) return {};
    TextTexture made;
    made.width = rgba->w;
    made.height = rgba->h;
    // the converted surface may pad its rows; GL reads them tightly packed
    std::vector<unsigned char> rows(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y)
        std::copy_n(static_cast<const unsigned char*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4, rows.data() + static_cast<std::size_t>(y) * rgba->w * 4);
    made.texture = make_texture(rgba->w, rgba->h, rows.data(), false);
    SDL_FreeSurface(rgba);
    return made;
}

void TextCache::finish_frame() {
    ++frame_;
    // Sweeping every 30th frame means an entry goes 120 to 149 frames after its last use: one last
    // used at frame 100 survives the sweep at 210 and goes at 240.
    if (frame_ % 30 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        std::erase_if(it->second, [&](Entry& entry) {
            if (frame_ - entry.last_used < kKeepFrames) return false;
            if (entry.made.texture) glDeleteTextures(1, &entry.made.texture);
            return true;
        });
        // A string whose last variant is gone loses its key as well, or changing texts such as
        // counters would pile up empty lists.
        it = it->second.empty() ? entries_.erase(it) : std::next(it);
    }
}

// Counts every size, wrap and alignment of a string separately, blanks included.
std::size_t TextCache::size() const {
    std::size_t count = 0;
    for (const auto& [text, entries] : entries_) count += entries.size();
    return count;
}

}  // namespace sg::desktop
