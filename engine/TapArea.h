#pragma once
// Where a finger aims to tap a scene object (a build spot, a tower, a dropped item): the bounds of
// its collider as a camera sees them, and how far beside that a press still counts as aimed at it.
#include "platform/camera.h"
#include "platform/math.h"
#include "platform/scene.h"

namespace sg {

// Half a fingertip's 7 mm: a press this far beside an object's tap area was still meant for it.
inline constexpr float kFingerReachMm = 3.5f;

// True when a component of the object is one a player taps the object for.
bool answers_taps(const Object& object);

// The screen rectangle (pixels, origin bottom-left) of the shown tappable object's collider through
// `camera`. False for a hidden object, one nothing taps for, one without a collider, or one partly
// behind the camera (no area a finger can reach).
bool tap_area_on_screen(const Object& object, const Camera& camera, vec2& low, vec2& high);

// How far a point lies from a rectangle (0 inside it or on its edge), squared.
inline float squared_distance_to_rect(vec2 point, vec2 low, vec2 high) {
    const vec2 outside = glm::max(glm::max(low - point, point - high), vec2(0));
    return glm::dot(outside, outside);
}

}  // namespace sg
