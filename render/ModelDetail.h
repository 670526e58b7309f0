#pragma once
// Which level of a model to draw. A model with a far level (written by the model scripts: the same
// parts, the small round ones with fewer facets) is drawn with it while it stands small on screen,
// where those parts are a few pixels across and look the same; a software rasteriser pays for
// every small triangle. A model switches to its far level below one size and back above a larger
// one, so one that bobs or turns about the boundary does not flicker between the two.
#include <cstddef>
#include <unordered_map>

namespace sg::render {

// Across the model's bounding sphere, in pixels.
constexpr float kFarBelowPixels = 64;
constexpr float kNearAbovePixels = 76;

// The level for a model `pixels` across that was drawn at its far level last frame or not.
bool far_level_for(float pixels, bool was_far);

// The level each drawn model was last drawn at, so that the margin holds from frame to frame.
// Keyed by whatever stands for the drawn thing (the scene renderer uses the Renderer component).
class DetailLevels {
public:
    // The level for `who` now, remembered for its next frame. Seen for the first time, it takes
    // the level its size asks for without the margin.
    bool far(const void* who, float pixels);
    // Forgets the ones not asked about since the last call (gone or hidden).
    void finish_frame();
    std::size_t size() const { return kept_.size(); }

private:
    struct Kept {
        bool far = false;
        bool seen = false;
    };
    std::unordered_map<const void*, Kept> kept_;
};

}  // namespace sg::render
