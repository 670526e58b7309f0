#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/math.h"

namespace sg {

namespace {
constexpr float kDegrees = 180.0f / 3.14159265358979323846f;
constexpr float kRadians = 3.14159265358979323846f / 180.0f;
}  // namespace

float wrap_degrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) wrapped += 360.0f;
    if (wrapped >= 360.0f) wrapped = 0;  // -1e-8 wraps to 360 in float
    return wrapped;
}

namespace {
// A turn about an axis of unit length.
quat turn_about(float degrees, vec3 unit) {
    const float radians = degrees * kRadians;
    const float half = radians * 0.5f;
    // the sine of a zero is that very zero and its cosine 1: a turn by nothing needs neither
    if (half == 0) return quat(1.0f, unit * half);
    return glm::angleAxis(radians, unit);
}
}  // namespace

quat angle_axis(float degrees, vec3 axis) { return turn_about(degrees, glm::normalize(axis)); }

quat euler(vec3 degrees) {
    // z first, then x, then y: q = qy * qx * qz (normalising these axes gives them back, to the bit)
    return turn_about(degrees.y, {0, 1, 0}) * turn_about(degrees.x, {1, 0, 0}) * turn_about(degrees.z, {0, 0, 1});
}

quat euler_z(float degrees) {
    // the turns by nothing about y and x give (1, +0, +0, +0), and so does their product
    return quat(1, 0, 0, 0) * turn_about(degrees, {0, 0, 1});
}

vec3 euler_angles(quat q) {
    // R = Ry(y) Rx(x) Rz(z): R[1][2] = -sin x, R[0][2] / R[2][2] give y, R[1][0] / R[1][1] give z.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));  // m[column][row]
    float r12 = m[2][1];
    float x = std::asin(glm::clamp(-r12, -1.0f, 1.0f));
    float y, z;
    if (std::abs(r12) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // looking straight up or down: the yaw and the roll turn about the same axis
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrap_degrees(x * kDegrees), wrap_degrees(y * kDegrees), wrap_degrees(z * kDegrees)};
}

float yaw_of(vec3 direction) { return wrap_degrees(std::atan2(direction.x, direction.z) * kDegrees); }

quat look_rotation(vec3 forward, vec3 up) {
    float length = glm::length(forward);
    if (length < 1e-12f) return quat(1, 0, 0, 0);
    vec3 f = forward / length;
    // yaw from the horizontal part, pitch from the height, as a camera or a turret turns
    float yaw = std::atan2(f.x, f.z) * kDegrees;
    float pitch = -std::asin(glm::clamp(f.y, -1.0f, 1.0f)) * kDegrees;
    (void)up;
    return euler(vec3(pitch, yaw, 0));
}

Plane Plane::through(vec3 normal, vec3 point) {
    vec3 n = glm::normalize(normal);
    return Plane{n, -glm::dot(n, point)};
}

bool Plane::raycast(const Ray& ray, float& enter) const {
    float facing = glm::dot(ray.direction, normal);
    float from_plane = glm::dot(ray.origin, normal) + distance;
    if (std::abs(facing) < 1e-9f) {
        enter = 0;
        return false;
    }
    enter = -from_plane / facing;
    return enter > 0;
}

}  // namespace sg
