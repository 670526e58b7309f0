#pragma once
// Which of the shadow map's casters stand still, so that their shadows can be drawn once into a
// kept map and copied into the frame's map, leaving only what moves to be drawn each frame. The
// towers, the trees and the home tower make about half of a full battle's shadow triangles and
// none of them moves while a wave runs; a software rasteriser pays for every one of them twice a
// frame (on the thread that bins them and on those that fill them) where a copy of the kept map
// costs one pass over its texels.
//
// The scene renderer's batches are the unit: one draw of one mesh for many instances. A batch is
// still once its instances have come out byte for byte the same for `kSettleFrames` frames; the
// kept map holds the still batches' shadows as they stood when it was drawn, and is drawn again
// whenever one of them changes (it leaves the kept ones), another settles (it joins them) or the
// sun's view of the ground moves. Each of those frames costs what every frame cost without a kept
// map, so a scene that never stands still is drawn as before.
#include <cstddef>
#include <vector>

#include <glm/mat4x4.hpp>

namespace sg::render {

class StillCasters {
public:
    // frames a batch stands unchanged before its shadow goes into the kept map: a tower's top that
    // stops between two shots does not have the map drawn again for each pause
    static constexpr int kSettleFrames = 30;

    // A frame's casters are told one by one between `start_frame` and `finish_frame`, each batch
    // by its index in the renderer's list with its instances' bytes. A batch not told this frame
    // has no instances (it is treated as told with none).
    void start_frame(const glm::mat4& light_matrix);
    void tell(std::size_t batch, const void* instances, std::size_t bytes);
    // Decides this frame's kept set; true when the kept map must be drawn again, from the batches
    // `kept` names now.
    bool finish_frame();

    bool any_kept() const { return kept_count_ > 0; }
    bool kept(std::size_t batch) const { return batch < batches_.size() && batches_[batch].kept; }
    // Without a shadow map this frame (no sun, or shadows off): the next one starts again.
    void forget();

private:
    struct Seen {
        std::vector<unsigned char> instances;  // as last told
        int still_frames = 0;
        bool told = false;  // this frame
        bool kept = false;  // its shadow is in the kept map
        bool settled() const { return still_frames >= kSettleFrames && !instances.empty(); }
    };
    std::vector<Seen> batches_;
    glm::mat4 light_matrix_{0};
    std::size_t kept_count_ = 0;
    bool stale_ = true;  // the kept map no longer shows what its batches hold
};

}  // namespace sg::render
