#pragma once
// Turning a flat thing to the camera about its own up axis, as a billboard on a pole: it stays
// upright however the camera looks down at it, and shows the camera its front from every side.
#include <glm/mat3x3.hpp>

#include "platform/math.h"

namespace sg::render {

// `rotation` turned about its own up axis (its second column) until its front, the -z side, faces
// `eye` from `position`. Seen from straight along its up axis there is no side to turn to, and it
// keeps its turn.
glm::mat3 turned_to_face(const glm::mat3& rotation, vec3 position, vec3 eye);

}  // namespace sg::render
