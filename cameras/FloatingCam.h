#pragma once
// The battle's touch camera, on the ground object: one finger drags the ground under it, two
// fingers pinch the camera towards or away from the ground point under the first, and, when the
// scene allows it, twisting them turns the camera about the ground's vertical.
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/scene.h"

namespace sg {

class FloatingCam : public Component {
public:
    Ref<sg::Camera> Camera;  // the camera moved; the scene's camera when the scene leaves it empty
    bool Rotate = false;     // a two-finger twist turns the camera
    sg::Plane Plane;         // the ground plane, taken again in every frame with a touch

    void on_create() override;
    void on_frame() override;

    // The ground point under a screen position, or zero when its ray misses the ground ahead.
    vec3 PlanePosition(vec2 screen_position) const;
    // How far the ground under a moving touch slid since the last frame (previous point minus the
    // current one), or zero.
    vec3 PlanePositionDelta(const Touch& touch) const;

    static const TypeInfo& static_type();
    static void describe(Fields<FloatingCam>& f);

private:
    bool ground_point(vec2 screen_position, vec3& point) const;
};

}  // namespace sg
