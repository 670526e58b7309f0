#pragma once
// Cameras and the projections between the world and the screen. A camera looks along its object's
// +z with +y up; screen positions are pixels from the bottom-left corner, and a screen position's z
// is the distance in front of the camera along its view direction.
#include "platform/math.h"
#include "platform/scene.h"

namespace sg {

class Camera : public Component {
public:
    float field_of_view = 60;  // vertical, degrees
    float near_plane = 0.3f;
    float far_plane = 1000;
    float depth = 0;           // among shown cameras, the highest depth draws on top
    vec4 background{0.45f, 0.62f, 0.80f, 1};

    vec3 world_to_screen(vec3 world) const;
    vec3 screen_to_world(vec3 screen) const;
    Ray screen_point_to_ray(vec2 screen) const;
    vec2 screen_size() const;

    static const TypeInfo& static_type();
    static void describe(Fields<Camera>& f);
};

}  // namespace sg
