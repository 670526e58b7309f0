/*
 * Picks a model's level from its pixel size and its last choice, and drops entries that `far` has
 * not marked since the previous `finish_frame`.
 */
#include "render/ModelDetail.h"

#include <iterator>

namespace sg::render {

bool far_level_for(float pixels, bool was_far) {
    // At 70 pixels either level holds: far stays far (70 <= 76), near stays near (70 is not < 64).
    return was_far ? pixels <= kNearAbovePixels : pixels < kFarBelowPixels;
}

bool DetailLevels::far(const void* who, float pixels) {
    auto [entry, added] = kept_.try_emplace(who);
    Kept& kept = entry->second;
    kept.far = added ? pixels < kFarBelowPixels : far_level_for(pixels, kept.far);
    kept.seen = true;
    return kept.far;
}

void DetailLevels::finish_frame() {
    for (auto it = kept_.begin(); it != kept_.end();) {
        if (!it->second.seen) {
            it = kept_.erase(it);
        } else {
            it->second.seen = false;
            ++it;
        }
    }
}

}  // namespace sg::render
