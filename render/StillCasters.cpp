/*
 * Compares each batch's instance bytes with those last told and counts the frames they stay equal,
 * to choose what the kept shadow map holds. start_frame clears the told marks, tell updates one
 * batch, and finish_frame settles the set and says whether to redraw. A change to a kept batch or
 * to the light sets stale_, which finish_frame reads.
 */
#include "render/StillCasters.h"

#include <algorithm>
#include <cstring>

namespace sg::render {

void StillCasters::start_frame(const glm::mat4& light_matrix) {
    // the shadow map follows what the camera looks at: another square of ground, another map
    if (light_matrix != light_matrix_) stale_ = true;
    light_matrix_ = light_matrix;
    for (Seen& seen : batches_) seen.told = false;
}

void StillCasters::tell(std::size_t batch, const void* instances, std::size_t bytes) {
    if (batch >= batches_.size()) batches_.resize(batch + 1);
    Seen& seen = batches_[batch];
    seen.told = true;
    const bool same = bytes == seen.instances.size() &&
                      (bytes == 0 || std::memcmp(seen.instances.data(), instances, bytes) == 0);
    if (same) {
        seen.still_frames = std::min(seen.still_frames + 1, kSettleFrames);
        return;
    }
    const auto* first = static_cast<const unsigned char*>(instances);
    seen.instances.assign(first, first + bytes);
    seen.still_frames = 0;
    if (seen.kept) stale_ = true;  // the kept map shows it where it no longer stands
}

bool StillCasters::finish_frame() {
    bool joins = false;
    for (std::size_t i = 0; i < batches_.size(); ++i) {
        // An untold batch is compared as empty, so a kept one that vanished makes the map stale.
        if (!batches_[i].told) tell(i, nullptr, 0);
        const Seen& seen = batches_[i];
        joins = joins || (!seen.kept && seen.settled());
    }
    if (!stale_ && !joins) return false;
    kept_count_ = 0;
    for (Seen& seen : batches_) {
        // A batch first told in frame 1 and unchanged since has counted 30 by frame 31, and joins
        // then.
        seen.kept = seen.settled();
        kept_count_ += seen.kept;
    }
    stale_ = false;
    return kept_count_ > 0;
}

void StillCasters::forget() {
    for (Seen& seen : batches_) {
        seen.instances.clear();
        seen.still_frames = 0;
        seen.kept = false;
    }
    kept_count_ = 0;
    stale_ = true;
}

}  // namespace sg::render
