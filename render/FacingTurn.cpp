#include "render/FacingTurn.h"

#include <glm/geometric.hpp>

namespace sg::render {

glm::mat3 turned_to_face(const glm::mat3& rotation, vec3 position, vec3 eye) {
    const vec3 up = glm::normalize(rotation[1]);
    // the way from the eye to it, without the part along its up axis: its +z points there, so
    // its -z side faces the eye
    vec3 away = position - eye;
    away -= up * glm::dot(away, up);
    const float length = glm::length(away);
    if (length < 1e-5f) return rotation;
    const vec3 forward = away / length;
    return glm::mat3(glm::cross(up, forward), up, forward);
}

}  // namespace sg::render
