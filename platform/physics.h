#pragma once
// Physics, just what the game needs: bodies with gravity, forces and position constraints, box and
// sphere colliders (solid or trigger volumes), entry notifications and rays.
//
// Colliders are tested as world-aligned boxes around their shape (a turned box takes the box around
// its corners). A body that is not kinematic falls under gravity and rests on solid colliders
// without a body or with a kinematic one. Contacts are reported once per entry (see ENGINE.md).
#include <cstdint>

#include "platform/math.h"
#include "platform/scene.h"

namespace sg {

class Body : public Component {
public:
    enum Constraint : int {
        freeze_position_x = 1,
        freeze_position_y = 2,
        freeze_position_z = 4,
        freeze_position = 7,
        freeze_rotation = 8,
    };

    float mass = 1;
    bool use_gravity = true;
    bool kinematic = false;  // moved by the game, not by physics; still reports contacts
    float drag = 0;          // velocity lost per second, as a fraction
    vec3 velocity{0};
    int constraints = 0;  // Constraint bits; setting them replaces the earlier ones

    // A force applied over the next physics step (velocity += force / mass * step).
    void add_force(vec3 force) { pending_force += force; }
    vec3 pending_force{0};

    static const TypeInfo& static_type();
    static void describe(Fields<Body>& f);
};

class Collider : public Component {
public:
    bool is_trigger = false;
    vec3 center{0};  // in the object's own space
    // World-aligned box around the shape, through the object's transform. Kept until the object or
    // a parent moves or the shape changes, so reading it again costs nothing.
    void world_bounds(vec3& low, vec3& high) const;
    // The shown body on this object or a parent, if any.
    Body* attached_body() const;

protected:
    // The box worked out afresh, and the size of the shape it is worked out from.
    virtual void shape_bounds(vec3& low, vec3& high) const = 0;
    virtual vec3 shape_size() const = 0;

private:
    // What the box was worked out from; a copy works its own out again.
    struct KeptBox {
        KeptBox() = default;
        KeptBox(const KeptBox&) {}
        KeptBox& operator=(const KeptBox&) {
            known = false;
            return *this;
        }
        bool known = false;
        std::uint32_t placement = 0;
        vec3 center{0};
        vec3 size{0};
        vec3 low{0};
        vec3 high{0};
    };
    mutable KeptBox kept_;
};

class BoxCollider : public Collider {
public:
    vec3 size{1};
    static const TypeInfo& static_type();
    static void describe(Fields<BoxCollider>& f);

protected:
    void shape_bounds(vec3& low, vec3& high) const override;
    vec3 shape_size() const override { return size; }

private:
    // The box's centre and half edges through the object's own turn and scale, and what they were
    // worked out from: a box that only moves (a walking enemy) adds its position and its parents'.
    struct Turned {
        bool known = false;
        quat rotation{1, 0, 0, 0};
        vec3 scale{1};
        vec3 center{0};
        vec3 size{0};
        vec3 points[4];
    };
    mutable Turned turned_;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    static const TypeInfo& static_type();
    static void describe(Fields<SphereCollider>& f);

protected:
    void shape_bounds(vec3& low, vec3& high) const override;
    vec3 shape_size() const override { return vec3(radius); }
};

// Which colliders a sweep may stop at.
using SweepFilter = bool (*)(const Collider&);

struct SweepHit {
    Collider* collider = nullptr;
    float fraction = 0;  // how much of the motion is made before the touch begins, 0 to 1
};

struct RaycastHit {
    Object* object = nullptr;
    Collider* collider = nullptr;
    vec3 point{0};
    float distance = 0;
};

class Physics {
public:
    virtual ~Physics() = default;
    vec3 gravity{0, -9.81f, 0};
    // The nearest shown collider (solid or trigger) the ray meets within max_distance.
    virtual bool raycast(const Ray& ray, RaycastHit& hit, float max_distance = 1e6f) const = 0;
    // The first shown collider accepted by `accept` that the world-aligned box [low, high] would
    // begin to touch when moved by `motion`. Colliders it touches already, and those of `self` and
    // its parents and children, are passed over; on a tie the collider created first wins.
    virtual bool sweep_box(const vec3& low, const vec3& high, const vec3& motion, const Object& self,
                           SweepFilter accept, SweepHit& hit) const = 0;
};

}  // namespace sg
