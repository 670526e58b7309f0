#include "render/ViewProjection.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace sg::render {

glm::mat4 view_matrix(const Camera& camera) {
    const Object& object = camera.object();
    const vec3 right = object.right(), up = object.up(), forward = object.forward(), eye = object.position();
    // rows: the camera's own axes, so view x is "to the right" and view z "ahead" (left-handed)
    glm::mat4 view(1.0f);
    for (int i = 0; i < 3; ++i) {
        view[i][0] = right[i];
        view[i][1] = up[i];
        view[i][2] = forward[i];
    }
    view[3][0] = -glm::dot(right, eye);
    view[3][1] = -glm::dot(up, eye);
    view[3][2] = -glm::dot(forward, eye);
    return view;
}

glm::mat4 projection_matrix(const Camera& camera, vec2 screen_size) {
    const float aspect = screen_size.y > 0 ? screen_size.x / screen_size.y : 1.0f;
    return glm::perspectiveLH_NO(glm::radians(camera.field_of_view), aspect, camera.near_plane, camera.far_plane);
}

glm::mat4 view_projection(const Camera& camera, vec2 screen_size) {
    return projection_matrix(camera, screen_size) * view_matrix(camera);
}

vec3 project_to_pixels(const glm::mat4& vp, vec3 world, vec2 screen_size) {
    const vec4 clip = vp * vec4(world, 1.0f);
    const vec2 ndc = vec2(clip) / clip.w;
    return vec3((ndc + 1.0f) * 0.5f * screen_size, clip.w);
}

std::optional<float> sky_bottom(const glm::mat4& inverse_view_projection) {
    // a view ray's height is linear across the screen, so along each side edge it turns upwards at
    // one height at most; the lowest such point is the lowest the sky reaches
    auto rising = [&](float x, float y) {
        const vec4 far = inverse_view_projection * vec4(x, y, 1, 1), near = inverse_view_projection * vec4(x, y, -1, 1);
        return far.y / far.w - near.y / near.w;
    };
    std::optional<float> lowest;
    for (float x : {-1.0f, 1.0f}) {
        const float bottom = rising(x, -1), top = rising(x, 1);
        if (top <= 0 && bottom <= 0) continue;
        const float y = bottom > 0 ? -1.0f : -1.0f + 2.0f * (-bottom / (top - bottom));
        lowest = lowest ? std::min(*lowest, y) : y;
    }
    return lowest;
}

}  // namespace sg::render
