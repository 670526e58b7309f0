/*
 * Projects a tappable object's collider box to a screen rectangle, which World::scene_object_at
 * measures a press against when the ray struck nothing tappable.
 */
#include "engine/TapArea.h"

#include <limits>

#include "platform/physics.h"

namespace sg {

bool answers_taps(const Object& object) {
    for (const auto& component : object.components())
        if (component->answers_taps()) return true;
    return false;
}

bool tap_area_on_screen(const Object& object, const Camera& camera, vec2& low, vec2& high) {
    if (!object.active() || !answers_taps(object)) return false;
    const Collider* collider = object.get<Collider>();
    if (!collider) return false;
    vec3 world_low, world_high;
    collider->world_bounds(world_low, world_high);
    low = vec2(std::numeric_limits<float>::max());
    high = vec2(std::numeric_limits<float>::lowest());
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 choose the high side of x, y and z: corner 5 is high x, low y, high z.
        const vec3 point((corner & 1) ? world_high.x : world_low.x, (corner & 2) ? world_high.y : world_low.y,
                         (corner & 4) ? world_high.z : world_low.z);
        const vec3 on_screen = camera.world_to_screen(point);
        // One corner not in front rejects the whole object, leaving low and high half-built, so
        // use them only on true.
        if (on_screen.z <= 0) return false;
        low = glm::min(low, vec2(on_screen));
        high = glm::max(high, vec2(on_screen));
    }
    return true;
}

}  // namespace sg
