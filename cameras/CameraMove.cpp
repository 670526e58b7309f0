/*
 * Moves its object by at most one held key a frame, then turns it by the mouse. The heading lives
 * in yaw and pitch, and the rotation is rebuilt from them each frame, so a step follows the
 * directions left by the frame before.
 */
#include "cameras/CameraMove.h"

#include <algorithm>

#include "platform/fields.h"
#include "platform/input.h"
#include "platform/time.h"

namespace sg {

namespace {

constexpr float kLeastYaw = -90, kMostYaw = 90;
constexpr float kLeastPitch = -60, kMostPitch = 90;
// The camera's own rest: looking down a little, and along -x at zero yaw.
constexpr float kPitchRest = 30, kYawRest = -90;

}  // namespace

void CameraMove::on_frame() {
    const Input& input = scene().input();
    const float step = scene().time().delta();
    Object& self = object();
    // one direction a frame, W first
    if (input.key_held(Key::W)) self.translate(self.forward() * step);
    else if (input.key_held(Key::S)) self.translate(-self.forward() * step);
    else if (input.key_held(Key::A)) self.translate(-self.right() * step);
    else if (input.key_held(Key::D)) self.translate(self.right() * step);

    // Clamping the stored angle drops the excess, so a reversed mouse turns the view back at once.
    yaw = std::clamp(yaw + speedH * input.mouse_x(), kLeastYaw, kMostYaw);
    pitch = std::clamp(pitch - speedV * input.mouse_y(), kLeastPitch, kMostPitch);
    // The rest angles are added after clamping: pitch -60 to 90 becomes -30 to 120.
    self.set_euler_angles(vec3(pitch + kPitchRest, yaw + kYawRest, 0));
}

void CameraMove::describe(Fields<CameraMove>& f) {
    f.field("speedH", &CameraMove::speedH);
    f.field("speedV", &CameraMove::speedV);
    f.field("yaw", &CameraMove::yaw);
    f.field("pitch", &CameraMove::pitch);
}

SG_COMPONENT(CameraMove)

}  // namespace sg
