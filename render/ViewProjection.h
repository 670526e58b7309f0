#pragma once
// The camera's matrices for drawing, built to agree with Camera::world_to_screen: the camera looks
// along its object's +z with +y up and a point to its right lands to the right (left-handed).
#include <optional>

#include <glm/mat4x4.hpp>

#include "platform/camera.h"

namespace sg::render {

glm::mat4 view_matrix(const Camera& camera);
glm::mat4 projection_matrix(const Camera& camera, vec2 screen_size);
glm::mat4 view_projection(const Camera& camera, vec2 screen_size);

// Where `vp` puts a world point on a screen of that size, in pixels from the bottom-left, as the
// drawing does (clip space, then the viewport). z: the clip w, the distance along the view.
vec3 project_to_pixels(const glm::mat4& vp, vec3 world, vec2 screen_size);

// The lowest screen height (-1 bottom to 1 top, as clip space) at which a view ray points above
// the horizon, from the inverse of the view and projection; none when every ray on the screen
// points level or down.
std::optional<float> sky_bottom(const glm::mat4& inverse_view_projection);

}  // namespace sg::render
