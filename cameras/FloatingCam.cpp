/*
 * Turns touches into camera movement by casting rays from their present and previous screen
 * positions onto a ground plane. The first finger's drag is applied first, then the pinch, then
 * the twist if enabled. Each step starts from the camera as the one before left it.
 */
#include "cameras/FloatingCam.h"

#include <cmath>

#include "platform/fields.h"

namespace sg {

namespace {

constexpr float kMostZoomInAFrame = 10;  // a finger landing far away is no pinch

}  // namespace

void FloatingCam::on_create() {
    if (!Camera) Camera = scene().current_camera();
}

bool FloatingCam::ground_point(vec2 screen_position, vec3& point) const {
    if (!Camera) return false;
    const Ray ray = Camera->screen_point_to_ray(screen_position);
    float enter = 0;
    if (!Plane.raycast(ray, enter)) return false;
    point = ray.origin + ray.direction * enter;
    return true;
}

vec3 FloatingCam::PlanePosition(vec2 screen_position) const {
    vec3 point(0);
    return ground_point(screen_position, point) ? point : vec3(0);
}

vec3 FloatingCam::PlanePositionDelta(const Touch& touch) const {
    if (touch.phase != TouchPhase::moved) return vec3(0);
    vec3 before, now;
    if (!ground_point(touch.position - touch.delta, before) || !ground_point(touch.position, now)) return vec3(0);
    // A ground point going from x = 3 to x = 5 gives -2, so the camera moves against the finger.
    return before - now;
}

void FloatingCam::on_frame() {
    Input& input = scene().input();
    if (input.touch_count() < 1 || !Camera) return;
    // Must come before the first ray, since ground_point reads this member.
    Plane = sg::Plane::through(object().up(), object().position());
    Object& camera = Camera->object();

    const Touch& first = input.touch(0);
    const vec3 slide = PlanePositionDelta(first);
    if (first.phase == TouchPhase::moved) camera.translate(slide);

    if (input.touch_count() < 2) return;
    const Touch& second = input.touch(1);
    const vec3 p1 = PlanePosition(first.position), p2 = PlanePosition(second.position);
    const vec3 q1 = PlanePosition(first.position - first.delta), q2 = PlanePosition(second.position - second.delta);
    const float before = glm::distance(q1, q2);
    if (before == 0) return;
    const float zoom = glm::distance(p1, p2) / before;
    // A zero zoom would divide by zero below.
    if (zoom == 0 || zoom > kMostZoomInAFrame) return;
    // Fingers going from 2 to 4 apart give zoom 2, which halves the camera's distance to p1.
    camera.set_position(p1 + (camera.position() - p1) * (1 / zoom));

    if (Rotate && q2 != p2) {
        // the signed angle from where finger 1 is now to where it was, about the ground's normal
        const vec3 from = p2 - p1, to = q2 - q1, axis = Plane.normal;
        // Both atan2 arguments carry the same product of lengths, so from and to need no
        // normalising.
        const float degrees = glm::degrees(std::atan2(glm::dot(glm::cross(from, to), axis), glm::dot(from, to)));
        camera.rotate_around(p1, axis, degrees);
    }
}

void FloatingCam::describe(Fields<FloatingCam>& f) {
    f.field("Camera", &FloatingCam::Camera);
    f.field("Rotate", &FloatingCam::Rotate);
}

SG_COMPONENT(FloatingCam)

}  // namespace sg
