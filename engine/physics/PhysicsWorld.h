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
    bool sweep_box(const vec3& low, const vec3& high, const vec3& motion, const Object& self, SweepFilter accept,
                   SweepHit& hit) const override;

    void clear();

private:
    // One per collider, kept in creation order (object serial, then place among its components),
    // which is the order contacts are reported in.
    struct Entry {
        Collider* collider;
        const SphereCollider* sphere;  // rays meet spheres as spheres, everything else as boxes
        std::uint64_t serial;
        std::uint32_t slot;
        Body* body = nullptr;  // this step's attached body
        vec3 low{0};
        vec3 high{0};
        bool shown = false;
        bool trigger = false;  // the collider's, as this step began
        // the top of the collider's tree, looked for with the body: colliders under different tops
        // are never one shape
        const Object* top = nullptr;
        // the scene's parents and the physics' bodies when the attached body was last looked for
        std::uint64_t body_found_at = 0;
        std::uint64_t body_found_among = 0;
    };
    using ColliderPair = std::pair<const Collider*, const Collider*>;  // lower address first

    void integrate(float delta);
    void refresh_bounds();
    void choose_sweep_axis();
    void sort_sweep();
    void find_overlaps();
    bool rest_bodies();
    bool push_out(Entry& moving, const Entry& support);
    void report_contacts(std::vector<Contact>& began);
    std::size_t index_of(const Collider& collider) const;

    std::vector<Entry> entries_;
    std::vector<Body*> bodies_;
    // the bodies as a collider's parents may carry them: counts bodies added and removed
    std::uint64_t bodies_changed_ = 1;
    std::vector<std::uint32_t> sweep_;   // entry indices by their low end on the sweep axis, nearly sorted from step to step
    int sweep_axis_ = 0;                 // the axis along which the shown boxes spread most
    std::vector<std::uint32_t> active_;  // the sweep's open intervals
    std::vector<std::pair<std::uint32_t, std::uint32_t>> overlaps_;  // entry index pairs, lower first
    std::vector<Body*> pushed_;          // bodies moved out of supports in this step
    // pairs touching after the last step, sorted by address for lookup
    std::vector<ColliderPair> touching_;
    std::vector<ColliderPair> touching_next_;
};

}  // namespace sg
