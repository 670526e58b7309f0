#pragma once
// Vector and rotation helpers shared by the engine and the game.
//
// World coordinates have y up and z forward; screen x grows to the right of a camera looking along
// +z (a left-handed convention). Euler angles are degrees, applied z first,
// then x, then y (the yaw).
#include <cstring>
#include <type_traits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sg {

using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

// Rotation from Euler degrees (x, y, z), applied z, then x, then y.
quat euler(vec3 degrees);
inline quat euler(float x, float y, float z) { return euler(vec3(x, y, z)); }
// euler(0, 0, degrees), to the bit, without working out the two turns by nothing.
quat euler_z(float degrees);
// The Euler degrees of a rotation, each in [0, 360).
vec3 euler_angles(quat q);
// The rotation that turns +z onto `forward` with y kept up (forward of zero length gives identity).
quat look_rotation(vec3 forward, vec3 up = vec3(0, 1, 0));
// Yaw of a direction, atan2(d.x, d.z) in degrees, in [0, 360).
float yaw_of(vec3 direction);
// An angle in degrees brought into [0, 360).
float wrap_degrees(float degrees);
// A rotation of `degrees` about `axis`.
quat angle_axis(float degrees, vec3 axis);

// The same bits: unlike ==, tells 0 from -0 (atan2 does) and a NaN equals itself.
template <class T>
bool same_bits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

struct Ray {
    vec3 origin{0};
    vec3 direction{0, 0, 1};  // unit length
};

struct Plane {
    vec3 normal{0, 1, 0};  // unit length
    float distance = 0;    // signed distance of the plane from the origin along the normal

    static Plane through(vec3 normal, vec3 point);
    // Distance along the ray to the plane, when the ray meets it ahead of its origin.
    bool raycast(const Ray& ray, float& enter) const;
};

}  // namespace sg
