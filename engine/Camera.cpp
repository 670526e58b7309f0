/*
 * Converts between world positions and screen pixels for a perspective camera. Each conversion
 * takes a fresh View from the camera's object, field of view and screen size, so nothing has to be
 * updated when one of them changes. Depth is measured along the view direction, not as straight
 * distance.
 */
#include <cmath>

#include "platform/camera.h"
#include "platform/fields.h"
#include "platform/ui.h"

namespace sg {

namespace {

constexpr float kRadiansPerDegree = 3.14159265358979323846f / 180.0f;

// The camera's axes and the pixels per unit of sideways offset at distance 1 along the view.
struct View {
    vec3 position;
    vec3 right;
    vec3 up;
    vec3 forward;
    vec2 centre;
    // Half the screen height over the tangent of half the vertical angle: 1080 pixels at 60
    // degrees give 540 / 0.577, about 935. A point 1 unit to the side at depth 10 then lies 93.5
    // pixels from the centre.
    float focal;
};

View view_of(const Camera& camera) {
    const Object& object = camera.object();
    const vec2 screen = camera.screen_size();
    const float half_angle = camera.field_of_view * 0.5f * kRadiansPerDegree;
    return {object.position(), object.right(), object.up(), object.forward(),
            screen * 0.5f,     (screen.y * 0.5f) / std::tan(half_angle)};
}

}  // namespace

vec2 Camera::screen_size() const { return object().scene().screen().size(); }

vec3 Camera::world_to_screen(vec3 world) const {
    const View view = view_of(*this);
    const vec3 offset = world - view.position;
    const float along = glm::dot(offset, view.forward);
    // a point in the camera's own plane has no projection; keep the numbers finite instead
    const float depth = std::abs(along) < 1e-6f ? (along < 0 ? -1e-6f : 1e-6f) : along;
    // Behind the camera the scale is negative, which mirrors x and y; callers can tell by the
    // negative z.
    const float scale = view.focal / depth;
    return {view.centre.x + glm::dot(offset, view.right) * scale, view.centre.y + glm::dot(offset, view.up) * scale,
            along};
}

vec3 Camera::screen_to_world(vec3 screen) const {
    const View view = view_of(*this);
    // Reverses world_to_screen: z is the depth in world units, and z = 0 gives the camera's own
    // position.
    const float along = screen.z;
    const float sideways = (screen.x - view.centre.x) / view.focal * along;
    const float upwards = (screen.y - view.centre.y) / view.focal * along;
    return view.position + view.right * sideways + view.up * upwards + view.forward * along;
}

Ray Camera::screen_point_to_ray(vec2 screen) const {
    const View view = view_of(*this);
    const vec3 direction = view.forward + view.right * ((screen.x - view.centre.x) / view.focal) +
                           view.up * ((screen.y - view.centre.y) / view.focal);
    return {view.position, glm::normalize(direction)};
}

void Camera::describe(Fields<Camera>& f) {
    f.field("field_of_view", &Camera::field_of_view);
    f.field("near_plane", &Camera::near_plane);
    f.field("far_plane", &Camera::far_plane);
    f.field("depth", &Camera::depth);
    f.field("background", &Camera::background);
}

SG_COMPONENT(Camera)

}  // namespace sg
