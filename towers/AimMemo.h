#pragma once
// The aim a tower works out from the direction to its target, kept for the next frame: a target
// that stands where it stood relative to the tower gives the very same angles without the
// trigonometry.
#include "platform/math.h"
#include "platform/scene.h"

namespace sg::towers {

class AimMemo {
public:
    // rotation = euler_angles(look_rotation(dir)); the top, when there is one, is turned to
    // euler(0, rotation.y + top_yaw_offset, 0).
    void turn(vec3 dir, vec3& rotation, Object* top, float top_yaw_offset);

private:
    bool aimed_ = false;
    vec3 dir_{0};
    vec3 rotation_{0};
    bool top_known_ = false;
    float yaw_ = 0;
    quat top_rotation_{1, 0, 0, 0};
};

}  // namespace sg::towers
