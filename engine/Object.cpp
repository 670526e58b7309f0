/*
 * Implements the object tree: names, tags, shown state, parents and placement, plus the component
 * calls that go to the scene's scheduler. World placement is worked out on demand from the local
 * values up the parent chain and kept until a change marks it stale. If an object is stale, so are
 * its descendants; both the marking, which stops early, and the refresh, which does parents first,
 * rely on this. Changes of name, tag, parent and shown state are reported to the World.
 */
#include <algorithm>
#include <new>

#include "engine/World.h"
#include "platform/ui.h"

namespace sg {

// ---- References -------------------------------------------------------------------------------

ObjectRef::ObjectRef(const Object* object) {
    // A null object leaves the reference with its default members. The index and generation are
    // kept rather than the address, because make_fresh can start a new life at the same address.
    if (!object) return;
    scene_ = object->scene_;
    index_ = object->index_;
    generation_ = object->generation_;
}

bool ObjectRef::shown() const {
    Object* object = get();
    return object && object->active();
}

Scene& Component::scene() const { return object_->scene(); }

RoutineHandle Component::start_routine(Routine routine) {
    return object_->scene().scheduler().start(*this, std::move(routine));
}
void Component::stop_routine(RoutineHandle handle) { object_->scene().scheduler().stop(handle); }
void Component::stop_all_routines() { object_->scene().scheduler().stop_all(*this); }
// The period of -1 stands for a single call; invoke_repeating lifts a negative period to 0 so that
// it cannot be taken for this one.
void Component::invoke(void (*call)(Component&), float delay) {
    object_->scene().scheduler().invoke(*this, call, delay, -1);
}
void Component::invoke_repeating(void (*call)(Component&), float delay, float period) {
    object_->scene().scheduler().invoke(*this, call, delay, period < 0 ? 0 : period);
}
void Component::cancel_invokes() { object_->scene().scheduler().cancel_invokes(*this); }

// ---- Object -----------------------------------------------------------------------------------

namespace {
World& world_of(const Object& object) { return static_cast<World&>(object.scene()); }

// glm::inverse, to the bit: dividing by a length of exactly 1 gives every component back, so a
// unit turn (an unturned parent above all) takes no division.
quat inverse_of(const quat& q) {
    const float length = glm::dot(q, q);
    return length == 1.0f ? glm::conjugate(q) : glm::conjugate(q) / length;
}
}  // namespace

Object::~Object() = default;

void Object::set_name(std::string_view name) {
    if (name == name_) return;
    World& world = world_of(*this);
    // Called while name_ still holds the old name, as name_taken is called once it holds the new
    // one; swapping the order would report the wrong name.
    world.name_leaving(*this);
    name_.assign(name);  // into the room the old name had
    world.name_taken(*this);
}

// Starts a new life in the same memory. The name, tag and lists are moved out and put back
// emptied, so their storage is reused. Owned components are destroyed by components.clear(), after
// the object has been rebuilt; children are plain pointers and are just dropped.
void Object::make_fresh() {
    std::string name = std::move(name_);
    std::string tag = std::move(tag_);
    std::vector<Object*> children = std::move(children_);
    std::vector<std::unique_ptr<Component>> components = std::move(components_);
    const std::uint32_t placement_version = placement_version_;
    const std::uint32_t children_moved = children_moved_;
    // every member as a new object has it, whatever members there are
    this->~Object();
    new (this) Object();
    name.clear();
    tag.clear();
    children.clear();
    components.clear();
    name_ = std::move(name);
    tag_ = std::move(tag);
    children_ = std::move(children);
    components_ = std::move(components);
    placement_version_ = placement_version + 1;  // what was worked out from its last life never holds
    children_moved_ = children_moved + 1;
}

void Object::set_tag(std::string tag) {
    if (tag == tag_) return;
    std::string old = std::move(tag_);
    tag_ = std::move(tag);
    world_of(*this).object_retagged(*this, old);
}

// Measures the length first, then fills the text from its end, so it is allocated once and the
// slashes are there already. Tower under Map takes 5 + 3 + 1 = 9 characters: Tower goes to 4, the
// slash at 3 stays, Map goes to 0.
std::string Object::path() const {
    std::size_t length = name_.size();
    for (const Object* up = parent_; up; up = up->parent_) length += up->name_.size() + 1;
    std::string out(length, '/');
    std::size_t end = length;
    for (const Object* at = this; at; at = at->parent_) {
        end -= at->name_.size();
        out.replace(end, at->name_.size(), at->name_);
        if (end > 0) --end;
    }
    return out;
}

void Object::set_active(bool active) {
    if (active == active_self_) return;
    active_self_ = active;
    // An object under a hidden parent changes its own flag but not what is shown, so the world is
    // not told.
    if (update_active_in_hierarchy()) world_of(*this).object_shown_changed(*this);
}

// Returns whether the shown state changed. It reads the parent's flag, so the parent is updated
// before its children; an unchanged object ends the descent, since its children depend on nothing
// else above them.
bool Object::update_active_in_hierarchy() {
    bool shown = active_self_ && (!parent_ || parent_->active_in_hierarchy_);
    if (shown == active_in_hierarchy_) return false;
    active_in_hierarchy_ = shown;
    for (Object* child : children_) child->update_active_in_hierarchy();
    return true;
}

void Object::set_parent(Object* parent, bool keep_world) {
    if (parent == parent_ || parent == this) return;
    for (Object* up = parent; up; up = up->parent_)
        if (up == this) return;  // a parent cannot move under its own child
    // Read before the links change, since they are worked out through the old parent.
    vec3 world_position = position();
    quat world_rotation = rotation();
    vec3 world_scale = lossy_scale();
    World& world = world_of(*this);
    if (parent_) std::erase(parent_->children_, this);
    else if (in_scene_) world.root_removed(*this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    else if (in_scene_) world.root_added(*this);
    world.parent_changed(*this);
    placement_changed();
    if (keep_world) {
        set_position(world_position);
        set_rotation(world_rotation);
        vec3 parent_scale = parent_ ? parent_->lossy_scale() : vec3(1);
        // Undoes the parent's scale with its sign: world 3 under -2 gives 3 / 2 * -1 = -1.5. The
        // tiny terms keep a zero scale from dividing by zero or giving a sign of 0.
        set_local_scale(world_scale / glm::max(glm::abs(parent_scale), vec3(1e-12f)) * glm::sign(parent_scale + vec3(1e-30f)));
    } else if (rect_) {
        rect_->follow_local_position();
    }
    if (update_active_in_hierarchy()) world.object_shown_changed(*this);
}

// Follows the path one name at a time and takes the first child that matches, with no way back: of
// two children of the same name, only the first is searched. An empty path gives this object.
Object* Object::find_child(std::string_view relative_path) const {
    const Object* at = this;
    while (!relative_path.empty()) {
        std::size_t slash = relative_path.find('/');
        std::string_view part = relative_path.substr(0, slash);
        const Object* next = nullptr;
        for (const Object* child : at->children_)
            if (child->name_ == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        at = next;
        relative_path = slash == std::string_view::npos ? std::string_view{} : relative_path.substr(slash + 1);
    }
    return const_cast<Object*>(at);
}

// A placement set to the very value it has moves nothing, so what was worked out from it holds.
void Object::set_local_position(vec3 position) {
    if (!same_bits(position, local_position_)) {
        local_position_ = position;
        local_changed();
    }
    if (rect_) rect_->follow_local_position();
}

void Object::set_local_rotation(quat rotation) {
    if (same_bits(rotation, local_rotation_)) return;
    local_rotation_ = rotation;
    local_changed();
}

void Object::set_local_scale(vec3 scale) {
    if (same_bits(scale, local_scale_)) return;
    local_scale_ = scale;
    local_changed();
}

// plain_ lets transform_point skip the arithmetic of this level, so it must be worked out anew
// after each local change.
void Object::local_changed() {
    static const vec3 kOrigin(0.0f);
    static const quat kUnturned(1, 0, 0, 0);
    static const vec3 kUnscaled(1.0f);
    plain_ = same_bits(local_position_, kOrigin) && same_bits(local_rotation_, kUnturned) &&
             same_bits(local_scale_, kUnscaled);
    placement_changed();
}

void Object::placement_changed() {
    if (placement_stale_) return;
    placement_stale_ = true;
    ++placement_version_;
    if (parent_) ++parent_->children_moved_;
    if (!fresh_children_) return;  // they are all stale already
    fresh_children_ = false;
    for (Object* child : children_) child->placement_changed();
}

// Worked out the same way, step for step, as when nothing was kept, so a kept value is the very
// number a fresh one would be.
void Object::refresh_placement() const {
    if (!placement_stale_) return;
    if (parent_) {
        // The parent becomes fresh first, since placement_changed stops at a stale object and
        // would otherwise not reach this one.
        parent_->refresh_placement();
        parent_->fresh_children_ = true;
    }
    world_position_ = parent_ ? parent_->transform_point(local_position_) : local_position_;
    quat q = local_rotation_;
    for (const Object* up = parent_; up; up = up->parent_) q = up->local_rotation_ * q;
    world_rotation_ = q;
    vec3 scale = local_scale_;
    for (const Object* up = parent_; up; up = up->parent_) scale *= up->local_scale_;
    world_scale_ = scale;
    placement_stale_ = false;
}

// Scales, turns, then moves the point at each level on the way to the root: (1, 0, 0) under scale
// 2 and position (10, 0, 0) becomes (12, 0, 0).
vec3 Object::transform_point(vec3 local_point) const {
    vec3 point = local_point;
    for (const Object* at = this; at; at = at->parent_) {
        // through a level at the origin, unturned and unscaled, the full step gives the point
        // itself with each zero made +0, which is what adding +0 gives
        if (at->plain_) point = point + vec3(0.0f);
        else point = at->local_position_ + at->local_rotation_ * (at->local_scale_ * point);
    }
    return point;
}

void Object::transform_points(vec3 (&points)[4]) const {
    for (const Object* at = this; at; at = at->parent_) {
        if (at->plain_) {
            for (vec3& point : points) point = point + vec3(0.0f);
            continue;
        }
        const vec3 position = at->local_position_;
        const quat rotation = at->local_rotation_;
        const vec3 scale = at->local_scale_;
        for (vec3& point : points) point = position + rotation * (scale * point);
    }
}

// Through a plain level the full step also gives the point with each zero made +0 (a turn with
// no axis adds only zeros, and +0 plus a zero is +0), so the full step stands for both cases.
void Object::place_turned_points(vec3 (&points)[4]) const {
    // The points must already be scaled and turned by this object; only its position is still to
    // be added.
    for (vec3& point : points) point = local_position_ + point;
    if (parent_) parent_->transform_points(points);
}

void Object::set_position(vec3 world_position) {
    if (!parent_) {
        set_local_position(world_position);
        return;
    }
    // Undoes the parent in reverse: its position, its turn, then its scale. World x 14 under
    // position 10 and scale 2 gives 4, then 2; an axis scaled to 0 gets 0.
    vec3 relative = inverse_of(parent_->rotation()) * (world_position - parent_->position());
    vec3 scale = parent_->lossy_scale();
    // a division by 1 gives the number back
    for (int i = 0; i < 3; ++i)
        if (scale[i] != 1) relative[i] = scale[i] != 0 ? relative[i] / scale[i] : 0;
    set_local_position(relative);
}

quat Object::rotation() const {
    refresh_placement();
    return world_rotation_;
}

void Object::set_rotation(quat world_rotation) {
    set_local_rotation(parent_ ? inverse_of(parent_->rotation()) * world_rotation : world_rotation);
}

vec3 Object::lossy_scale() const {
    refresh_placement();
    return world_scale_;
}

// The turn stands on the left, about an axis in world space; rotate_local puts it on the right,
// about the object's own axes.
void Object::rotate_around(vec3 point, vec3 axis, float degrees) {
    quat turn = angle_axis(degrees, axis);
    set_position(point + turn * (position() - point));
    set_rotation(turn * rotation());
}

void Object::rotate_local(vec3 axis, float degrees) { set_local_rotation(local_rotation_ * angle_axis(degrees, axis)); }

vec3 Object::forward() const { return rotation() * vec3(0, 0, 1); }
vec3 Object::right() const { return rotation() * vec3(1, 0, 0); }
vec3 Object::up() const { return rotation() * vec3(0, 1, 0); }

// Compares addresses, so a type matches only its own TypeInfo, not one derived from it, and the
// first match is returned.
Component* Object::component_of_type(const TypeInfo& type) const {
    for (const auto& component : components_)
        if (&component->type() == &type) return component.get();
    return nullptr;
}

Component& Object::add_component(std::unique_ptr<Component> component, const TypeInfo& type) {
    return world_of(*this).add_component(*this, std::move(component), type);
}

}  // namespace sg
