#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace sg {

namespace {

// Faces closer than this still touch. A body resting on the ground is pushed back onto its face
// every step, and the rounding of that push must not read as leaving and landing again.
constexpr float kTouchSkin = 1e-4f;

bool touch_on(int axis, const vec3& a_low, const vec3& a_high, const vec3& b_low, const vec3& b_high) {
    return a_low[axis] <= b_high[axis] + kTouchSkin && b_low[axis] <= a_high[axis] + kTouchSkin;
}

bool is_within(const Object* ancestor, const Object* object) {
    for (const Object* at = object; at; at = at->parent())
        if (at == ancestor) return true;
    return false;
}

// An object's colliders are one shape with those of its descendants.
bool same_tree_line(const Object& a, const Object& b) { return is_within(&a, &b) || is_within(&b, &a); }

std::uint32_t slot_of(const Component& component) {
    const auto& list = component.object().components();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &component) return static_cast<std::uint32_t>(i);
    return static_cast<std::uint32_t>(list.size());
}

struct PairLess {
    bool operator()(const std::pair<const Collider*, const Collider*>& x,
                    const std::pair<const Collider*, const Collider*>& y) const {
        std::less<const Collider*> less;
        if (x.first != y.first) return less(x.first, y.first);
        return less(x.second, y.second);
    }
};

std::pair<const Collider*, const Collider*> ordered(const Collider* a, const Collider* b) {
    return std::less<const Collider*>{}(a, b) ? std::pair{a, b} : std::pair{b, a};
}

// Distance along the ray to where it enters the box; a ray starting inside does not meet it.
bool ray_enters_box(const Ray& ray, const vec3& low, const vec3& high, float& distance) {
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        float o = ray.origin[axis];
        float d = ray.direction[axis];
        if (std::abs(d) < 1e-12f) {
            if (o < low[axis] || o > high[axis]) return false;
            continue;
        }
        float t0 = (low[axis] - o) / d;
        float t1 = (high[axis] - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    if (enter < 0) return false;
    distance = enter;
    return true;
}

bool ray_enters_sphere(const Ray& ray, const vec3& centre, float radius, float& distance) {
    vec3 to_origin = ray.origin - centre;
    float a = glm::dot(ray.direction, ray.direction);
    if (a <= 0) return false;
    float b = glm::dot(to_origin, ray.direction);
    float c = glm::dot(to_origin, to_origin) - radius * radius;
    float discriminant = b * b - a * c;
    if (discriminant < 0) return false;
    float enter = (-b - std::sqrt(discriminant)) / a;
    if (enter < 0) return false;
    distance = enter;
    return true;
}

// The part of the motion, from 0 to 1, over which the moving box [low, high] touches the box
// [other_low, other_high]; false when it never does.
bool touch_span(const vec3& low, const vec3& high, const vec3& motion, const vec3& other_low, const vec3& other_high,
                float& enter, float& exit) {
    enter = 0;
    exit = 1;
    for (int axis = 0; axis < 3; ++axis) {
        // the gap the box must close on this axis, as a span of the motion
        float from = other_low[axis] - kTouchSkin - high[axis];
        float to = other_high[axis] + kTouchSkin - low[axis];
        float m = motion[axis];
        if (m == 0) {
            if (from > 0 || to < 0) return false;
            continue;
        }
        float t0 = from / m;
        float t1 = to / m;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    return true;
}

}  // namespace

// ---- Membership -------------------------------------------------------------------------------

void PhysicsWorld::add(Component& component) {
    if (!component.object().in_scene()) return;
    if (auto* body = dynamic_cast<Body*>(&component)) {
        bodies_.push_back(body);
        ++bodies_changed_;
    }
    auto* collider = dynamic_cast<Collider*>(&component);
    if (!collider) return;
    Entry entry{collider, dynamic_cast<const SphereCollider*>(collider), collider->object().serial(), slot_of(*collider)};
    auto at = std::upper_bound(entries_.begin(), entries_.end(), entry, [](const Entry& x, const Entry& y) {
        return x.serial != y.serial ? x.serial < y.serial : x.slot < y.slot;
    });
    auto index = static_cast<std::uint32_t>(at - entries_.begin());
    entries_.insert(at, entry);
    for (std::uint32_t& i : sweep_)
        if (i >= index) ++i;
    sweep_.push_back(index);  // the next step's sort moves it into place
}

void PhysicsWorld::remove(Component& component) {
    if (auto* body = dynamic_cast<Body*>(&component)) {
        ++bodies_changed_;
        std::erase(bodies_, body);
        for (Entry& entry : entries_)
            if (entry.body == body) entry.body = nullptr;
    }
    auto* collider = dynamic_cast<Collider*>(&component);
    if (!collider) return;
    std::size_t found = index_of(*collider);
    if (found == entries_.size()) return;
    auto index = static_cast<std::uint32_t>(found);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(found));
    std::erase(sweep_, index);
    for (std::uint32_t& i : sweep_)
        if (i > index) --i;
    overlaps_.clear();
    std::erase_if(touching_, [collider](const ColliderPair& pair) { return pair.first == collider || pair.second == collider; });
}

std::size_t PhysicsWorld::index_of(const Collider& collider) const {
    std::uint64_t serial = collider.object().serial();
    std::uint32_t slot = slot_of(collider);
    auto at = std::lower_bound(entries_.begin(), entries_.end(), std::pair{serial, slot}, [](const Entry& x, const auto& key) {
        return x.serial != key.first ? x.serial < key.first : x.slot < key.second;
    });
    if (at == entries_.end() || at->collider != &collider) return entries_.size();  // a template's, say
    return static_cast<std::size_t>(at - entries_.begin());
}

void PhysicsWorld::clear() {
    ++bodies_changed_;
    entries_.clear();
    bodies_.clear();
    sweep_.clear();
    active_.clear();
    overlaps_.clear();
    pushed_.clear();
    touching_.clear();
    touching_next_.clear();
}

// ---- The step ---------------------------------------------------------------------------------

void PhysicsWorld::step(float delta, std::vector<Contact>& began) {
    if (!(delta > 0)) return;  // a paused game keeps every body and every contact as it was
    integrate(delta);
    refresh_bounds();
    choose_sweep_axis();
    sort_sweep();
    find_overlaps();
    if (rest_bodies()) {
        sort_sweep();
        find_overlaps();
    }
    report_contacts(began);
}

void PhysicsWorld::integrate(float delta) {
    for (Body* body : bodies_) {
        Object& object = body->object();
        if (!object.active()) continue;
        if (body->kinematic) {
            body->pending_force = vec3(0);  // a force is for the next step only, and this one ignores it
            continue;
        }
        vec3 velocity = body->velocity;
        if (body->use_gravity) velocity += gravity * delta;
        if (body->mass > 0) velocity += body->pending_force / body->mass * delta;
        body->pending_force = vec3(0);
        velocity *= std::max(0.0f, 1 - body->drag * delta);
        for (int axis = 0; axis < 3; ++axis)
            if (body->constraints & (1 << axis)) velocity[axis] = 0;
        body->velocity = velocity;
        if (velocity != vec3(0)) object.set_position(object.position() + velocity * delta);
    }
}

void PhysicsWorld::refresh_bounds() {
    if (entries_.empty()) return;
    // every collider here is of one scene
    const std::uint64_t parents = entries_.front().collider->object().scene().parents_epoch();
    for (Entry& entry : entries_) {
        const Collider& collider = *entry.collider;
        const Object& object = collider.object();
        entry.shown = object.active();
        if (!entry.shown) continue;  // a hidden entry keeps its old box as its sort key
        entry.trigger = collider.is_trigger;
        // the body hangs on the object or a parent and the top is the last parent: they change only
        // with the hierarchy or the bodies
        if (entry.body_found_at != parents || entry.body_found_among != bodies_changed_) {
            entry.body = collider.attached_body();
            const Object* top = &object;
            while (top->parent()) top = top->parent();
            entry.top = top;
            entry.body_found_at = parents;
            entry.body_found_among = bodies_changed_;
        }
        collider.world_bounds(entry.low, entry.high);  // kept by a collider that did not move
    }
}

void PhysicsWorld::choose_sweep_axis() {
    // Sweeping along an axis on which the boxes line up (a road's straight stretch) would test
    // every pair; the axis of the widest spread of the box centres keeps the open intervals few.
    double sum[3] = {0, 0, 0}, squares[3] = {0, 0, 0};
    std::size_t shown = 0;
    for (const Entry& entry : entries_) {
        if (!entry.shown) continue;
        ++shown;
        for (int axis = 0; axis < 3; ++axis) {
            const double centre = 0.5 * (static_cast<double>(entry.low[axis]) + static_cast<double>(entry.high[axis]));
            sum[axis] += centre;
            squares[axis] += centre * centre;
        }
    }
    if (shown < 2) return;
    double spread[3];
    for (int axis = 0; axis < 3; ++axis) {
        const double mean = sum[axis] / static_cast<double>(shown);
        spread[axis] = squares[axis] / static_cast<double>(shown) - mean * mean;
    }
    int widest = sweep_axis_;
    for (int axis = 0; axis < 3; ++axis)
        if (spread[axis] > spread[widest]) widest = axis;
    // a clear lead only, so that two axes spread alike do not swap (and re-sort) every step
    if (widest == sweep_axis_ || spread[widest] < 1.5 * spread[sweep_axis_]) return;
    sweep_axis_ = widest;
    std::sort(sweep_.begin(), sweep_.end(),
              [this](std::uint32_t a, std::uint32_t b) { return entries_[a].low[sweep_axis_] < entries_[b].low[sweep_axis_]; });
}

void PhysicsWorld::sort_sweep() {
    // insertion sort: things move little between steps, so the order is nearly right already
    const int axis = sweep_axis_;
    for (std::size_t i = 1; i < sweep_.size(); ++i) {
        std::uint32_t index = sweep_[i];
        float key = entries_[index].low[axis];
        std::size_t j = i;
        while (j > 0 && entries_[sweep_[j - 1]].low[axis] > key) {
            sweep_[j] = sweep_[j - 1];
            --j;
        }
        sweep_[j] = index;
    }
}

void PhysicsWorld::find_overlaps() {
    overlaps_.clear();
    active_.clear();
    const int axis = sweep_axis_;
    const int cross1 = (axis + 1) % 3, cross2 = (axis + 2) % 3;
    for (std::uint32_t index : sweep_) {
        const Entry& entry = entries_[index];
        if (!entry.shown) continue;
        std::size_t kept = 0;
        for (std::uint32_t open : active_) {
            const Entry& other = entries_[open];
            if (other.high[axis] + kTouchSkin < entry.low[axis]) continue;  // ends before everything still to come
            active_[kept++] = open;
            if (!touch_on(cross1, entry.low, entry.high, other.low, other.high) ||
                !touch_on(cross2, entry.low, entry.high, other.low, other.high))
                continue;
            // two solid colliders without a body touch to no end: nothing rests on the other, and
            // only a trigger volume cares about a contact without one
            if (!entry.body && !other.body && !entry.trigger && !other.trigger) continue;
            if (entry.top == other.top && same_tree_line(entry.collider->object(), other.collider->object())) continue;
            overlaps_.emplace_back(std::min(index, open), std::max(index, open));
        }
        active_.resize(kept);
        active_.push_back(index);
    }
    std::sort(overlaps_.begin(), overlaps_.end());  // creation order
}

bool PhysicsWorld::rest_bodies() {
    auto moves = [](const Entry& e) { return !e.trigger && e.body && !e.body->kinematic; };
    auto supports = [](const Entry& e) { return !e.trigger && (!e.body || e.body->kinematic); };
    pushed_.clear();
    for (auto [i, j] : overlaps_) {
        Entry& a = entries_[i];
        Entry& b = entries_[j];
        if (moves(a) && supports(b)) push_out(a, b);
        else if (moves(b) && supports(a)) push_out(b, a);
    }
    if (pushed_.empty()) return false;
    // other colliders of a pushed body moved with it
    std::sort(pushed_.begin(), pushed_.end(), std::less<Body*>{});
    for (Entry& entry : entries_)
        if (entry.shown && entry.body && std::binary_search(pushed_.begin(), pushed_.end(), entry.body, std::less<Body*>{}))
            entry.collider->world_bounds(entry.low, entry.high);
    return true;
}

bool PhysicsWorld::push_out(Entry& moving, const Entry& support) {
    Body& body = *moving.body;
    float best = std::numeric_limits<float>::infinity();
    int axis = -1;
    float sign = 0;
    for (int k = 0; k < 3; ++k) {
        float up = support.high[k] - moving.low[k];
        float down = moving.high[k] - support.low[k];
        if (up <= 0 || down <= 0) return false;  // touching only, nothing to undo
        if (body.constraints & (1 << k)) continue;  // physics never moves a frozen axis
        if (up < best) {
            best = up;
            axis = k;
            sign = 1;
        }
        if (down < best) {
            best = down;
            axis = k;
            sign = -1;
        }
    }
    if (axis < 0) return false;
    vec3 offset(0);
    offset[axis] = sign * best;
    Object& object = body.object();
    object.set_position(object.position() + offset);
    moving.low += offset;
    moving.high += offset;
    // only the motion into the support stops: a body already leaving it keeps going
    if (body.velocity[axis] * sign < 0) body.velocity[axis] = 0;
    if (std::find(pushed_.begin(), pushed_.end(), &body) == pushed_.end()) pushed_.push_back(&body);
    return true;
}

void PhysicsWorld::report_contacts(std::vector<Contact>& began) {
    touching_next_.clear();
    for (auto [i, j] : overlaps_) {
        const Entry& a = entries_[i];
        const Entry& b = entries_[j];
        bool trigger = a.trigger || b.trigger;
        // without a body on either side only a trigger volume cares; one body's colliders are one shape
        if (!trigger && !a.body && !b.body) continue;
        if (a.body && a.body == b.body) continue;
        ColliderPair pair = ordered(a.collider, b.collider);
        touching_next_.push_back(pair);
        if (!std::binary_search(touching_.begin(), touching_.end(), pair, PairLess{}))
            began.push_back({a.collider, b.collider, trigger});
    }
    std::sort(touching_next_.begin(), touching_next_.end(), PairLess{});
    touching_.swap(touching_next_);
}

// ---- Rays -------------------------------------------------------------------------------------

bool PhysicsWorld::raycast(const Ray& ray, RaycastHit& hit, float max_distance) const {
    const Entry* nearest = nullptr;
    float nearest_distance = 0;
    for (const Entry& entry : entries_) {
        const Object& object = entry.collider->object();
        if (!object.active()) continue;
        float distance = 0;
        bool meets;
        if (entry.sphere) {
            vec3 scale = glm::abs(object.lossy_scale());
            float radius = entry.sphere->radius * std::max({scale.x, scale.y, scale.z});
            meets = ray_enters_sphere(ray, object.transform_point(entry.sphere->center), radius, distance);
        } else {
            vec3 low, high;
            entry.collider->world_bounds(low, high);
            meets = ray_enters_box(ray, low, high, distance);
        }
        // strictly nearer, so that on a tie the collider created first wins
        if (meets && distance <= max_distance && (!nearest || distance < nearest_distance)) {
            nearest = &entry;
            nearest_distance = distance;
        }
    }
    if (!nearest) return false;
    hit.object = &nearest->collider->object();
    hit.collider = nearest->collider;
    hit.distance = nearest_distance;
    hit.point = ray.origin + ray.direction * nearest_distance;
    return true;
}

// ---- Sweeps ------------------------------------------------------------------------------------

bool PhysicsWorld::sweep_box(const vec3& low, const vec3& high, const vec3& motion, const Object& self,
                             SweepFilter accept, SweepHit& hit) const {
    const Entry* nearest = nullptr;
    float nearest_fraction = 0;
    for (const Entry& entry : entries_) {
        const Collider& collider = *entry.collider;
        const Object& object = collider.object();
        if (!object.active() || !accept(collider) || same_tree_line(self, object)) continue;
        vec3 other_low, other_high;
        collider.world_bounds(other_low, other_high);
        float enter = 0, exit = 0;
        if (!touch_span(low, high, motion, other_low, other_high, enter, exit)) continue;
        if (enter <= 0) continue;  // touching already: that contact is not this motion's
        // strictly nearer, so that on a tie the collider created first wins
        if (!nearest || enter < nearest_fraction) {
            nearest = &entry;
            nearest_fraction = enter;
        }
    }
    if (!nearest) return false;
    hit.collider = nearest->collider;
    hit.fraction = nearest_fraction;
    return true;
}

}  // namespace sg
