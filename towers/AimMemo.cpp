/*
 * Works in two stages, direction to angles and then yaw to the top's quaternion, each recomputed
 * only when its own input changes bits; a remembered result is still applied.
 */
#include "towers/AimMemo.h"

namespace sg::towers {

void AimMemo::turn(vec3 dir, vec3& rotation, Object* top, float top_yaw_offset) {
    if (!aimed_ || !same_bits(dir, dir_)) {
        rotation_ = euler_angles(look_rotation(dir));
        dir_ = dir;
        aimed_ = true;
    }
    rotation = rotation_;
    if (!top) return;
    const float yaw = rotation_.y + top_yaw_offset;
    if (!top_known_ || !same_bits(yaw, yaw_)) {
        top_rotation_ = euler(0, yaw, 0);
        yaw_ = yaw;
        top_known_ = true;
    }
    top->set_rotation(top_rotation_);
}

}  // namespace sg::towers
