#pragma once
// The physics of one scene: integrates the bodies, finds which colliders touch and reports each
// contact once, when it begins.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/physics.h"

namespace sg {

struct Contact {
    Collider* a;
    Collider* b;
    bool trigger;  // at least one of the two is a trigger volume
};

class PhysicsWorld final : public Physics {
public:
    // Every component added to or removed from the scene passes through here; the physics keeps
    // the colliders and bodies among them.
    void add(Component& component);
    void remove(Component& component);

    // Moves the bodies by `delta` seconds of game time and fills `began` with the contacts that
    // began in this step (pairs of shown colliders that did not touch in the previous step).
    // Nothing moves and nothing is reported when `delta` is 0.
    void step(float delta, std::vector<Contact>& began);

    bool raycast(const Ray& ray, RaycastHit& hit, float max_distance = 1e6f) const override;

    void clear();

private:
    std::vector<Collider*> colliders_;
    std::vector<Body*> bodies_;
    // pairs touching after the last step, as sorted pointer pairs
    std::vector<std::pair<const Collider*, const Collider*>> touching_;
    std::vector<std::pair<const Collider*, const Collider*>> touching_next_;
    struct Extent {
        Collider* collider;
        vec3 low;
        vec3 high;
    };
    std::vector<Extent> extents_;
};

}  // namespace sg
