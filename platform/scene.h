#pragma once
// The scene graph: objects with names, tags, a hierarchy and a transform, carrying components.
//
// The frame order, the lifecycle of components and what a hidden object means are written down in
// engine/docs/ENGINE.md; the hooks below say in a line when they run.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/routine.h"

namespace sg {

class Component;
class Object;
class Scene;
class ScreenRect;
struct TypeInfo;
template <class T>
class Fields;

// A reference to a scene object that is safe to keep across frames: once the object is destroyed
// (at the end of the frame its destruction was asked in) the reference reads as empty.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(const Object* object);  // NOLINT: implicit, so `ref = object` reads naturally

    Object* get() const;
    Object* operator->() const { return get(); }
    Object& operator*() const { return *get(); }  // only on a reference known to be set
    // Set and not yet destroyed. A hidden object still exists.
    explicit operator bool() const { return get() != nullptr; }
    // Exists and is shown (active through all its parents): what a global find would see.
    bool shown() const;
    bool operator==(const ObjectRef& other) const { return get() == other.get(); }
    // Made from the very same object in the very same life, without looking it up: what one
    // reference gives, the other gives too.
    bool same_as(const ObjectRef& other) const {
        return scene_ == other.scene_ && index_ == other.index_ && generation_ == other.generation_;
    }
    bool operator==(const Object* other) const { return get() == other; }

private:
    Scene* scene_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

// A reference to a component of type T on a scene object; empty once that object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* component);  // NOLINT: implicit
    T* get() const { return object_ ? component_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    Object* object() const { return object_.get(); }

private:
    ObjectRef object_;
    T* component_ = nullptr;
};

// Base of every component, engine-made (camera, collider, label...) or the game's own.
class Component {
public:
    Component() = default;
    Component(const Component&) = default;  // spawning copies components field by field
    Component& operator=(const Component&) = default;
    virtual ~Component() = default;

    // Creation call: once, when the object first exists shown in the scene (scene load or spawn;
    // for an object that starts hidden, when it is first shown). Runs inside the load or the spawn.
    virtual void on_create() {}
    // First-frame call: once, before this component's first per-frame call. At scene load every
    // component's first-frame call runs before any per-frame call; a component spawned during a
    // first-frame call starts in the same frame, one spawned later starts at the next frame.
    virtual void on_first_frame() {}
    // Per-frame call: every frame while the object is shown, also at game speed 0 (frame time 0).
    virtual void on_frame() {}
    // Contact calls, once per entry, in the physics phase: another collider entered this object's
    // trigger volume, or a solid collider started touching this object's.
    virtual void on_trigger_enter(Object& /*other*/) {}
    virtual void on_collision_enter(Object& /*other*/) {}
    // Press calls: the primary pointer went down on this object's collider through the shown
    // camera, or went up after such a press.
    virtual void on_press() {}
    virtual void on_release() {}
    // True for a component that a player taps the object for (a build spot, a tower, a dropped
    // item): the object's collider is then a tap area, which the layout keeps clear of controls.
    virtual bool answers_taps() const { return false; }

    Object& object() const { return *object_; }
    Scene& scene() const;
    const TypeInfo& type() const { return *type_; }

    // Timed routines in game time (see platform/routine.h). The first step runs inside this call.
    RoutineHandle start_routine(Routine routine);
    void stop_routine(RoutineHandle handle);
    void stop_all_routines();
    // Delayed and repeating calls in game time; they run in the timed-routines phase of the frame
    // in which they fall due (a delay of 0 asked during a per-frame call runs later in that frame).
    void invoke(void (*call)(Component&), float delay);
    void invoke_repeating(void (*call)(Component&), float delay, float period);
    void cancel_invokes();

    template <class T>
    T* get() const;  // shorthand for object().get<T>()

    // Its object has been destroyed (the component gets no more calls).
    bool dead() const { return dead_; }

private:
    friend class World;
    friend class Object;
    Object* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    bool dead_ = false;
    std::uint64_t listed_ = 0;  // its place in the scene's creation order of components
};

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    const std::string& name() const { return name_; }
    void set_name(std::string_view name);
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag);
    // "A/B/C" from the scene root.
    std::string path() const;

    // Own flag, and shown: own flag set on this object and every parent.
    bool active_self() const { return active_self_; }
    bool active() const { return active_in_hierarchy_; }
    void set_active(bool active);
    // Asked to be destroyed this frame; it is still found and runs until the end of the frame.
    bool destroy_pending() const { return destroy_pending_; }

    Object* parent() const { return parent_; }
    // keep_world: keep the world placement (position, rotation, scale) when moving under the parent.
    void set_parent(Object* parent, bool keep_world = true);
    std::size_t child_count() const { return children_.size(); }
    Object* child(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    const std::vector<Object*>& children() const { return children_; }
    // A descendant by a relative path ("SnowEffect", "All/item0/Raw"), shown or hidden.
    Object* find_child(std::string_view relative_path) const;

    // Transform. Local values are relative to the parent; world values are computed through it
    // and kept until this object or a parent moves, so reading them again costs nothing.
    vec3 local_position() const { return local_position_; }
    void set_local_position(vec3 position);
    quat local_rotation() const { return local_rotation_; }
    void set_local_rotation(quat rotation);
    vec3 local_scale() const { return local_scale_; }
    void set_local_scale(vec3 scale);
    vec3 position() const {
        if (placement_stale_) refresh_placement();
        return world_position_;
    }
    void set_position(vec3 world_position);
    quat rotation() const;
    void set_rotation(quat world_rotation);
    vec3 euler_angles() const { return sg::euler_angles(rotation()); }
    void set_euler_angles(vec3 degrees) { set_rotation(euler(degrees)); }
    vec3 lossy_scale() const;
    void translate(vec3 world_offset) { set_position(position() + world_offset); }
    // Turns the object by `degrees` about the world axis through `point` (position and rotation).
    void rotate_around(vec3 point, vec3 axis, float degrees);
    // Turns by `degrees` about one of its own axes (local frame).
    void rotate_local(vec3 axis, float degrees);
    vec3 forward() const;
    vec3 right() const;
    vec3 up() const;
    // Maps a point from this object's local space to world space.
    vec3 transform_point(vec3 local_point) const;
    // The same for four points at once, each to the same bits as by itself.
    void transform_points(vec3 (&points)[4]) const;
    // The same again for four points already through this object's own turn and scale: adds its
    // position and maps them through the parents, to the bits `transform_points` gives.
    void place_turned_points(vec3 (&points)[4]) const;
    // Changes each time the world placement (position, rotation or scale) may have changed, through
    // this object or a parent; what was worked out from the placement at one value holds while it
    // stays.
    std::uint32_t placement_version() const {
        if (placement_stale_) refresh_placement();  // a change from now on is counted
        return placement_version_;
    }
    // Changes each time the world placement of one of its children may have changed (through the
    // child, this object or a parent): what was worked out from all the children's placements at
    // one value holds while it stays.
    std::uint32_t children_moved() const { return children_moved_; }

    // Components. get<T> takes the first component of type T (or derived from it) on this object;
    // get_in_children<T> also searches the children, depth first, shown or hidden.
    template <class T>
    T* get() const;
    template <class T>
    T* get_in_children() const;
    template <class T>
    T& add();
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* component_of_type(const TypeInfo& type) const;
    Component& add_component(std::unique_ptr<Component> component, const TypeInfo& type);

    Scene& scene() const { return *scene_; }
    // False for template objects held by the resources: they never run and are never found.
    bool in_scene() const { return in_scene_; }
    std::uint64_t serial() const { return serial_; }  // creation order

private:
    friend class World;
    friend class ObjectRef;
    Object() = default;
    bool update_active_in_hierarchy();  // true when `active()` changed
    // A spent object made as a new one, keeping the room its name and lists had.
    void make_fresh();
    // The world placement of this object and all below it must be worked out again. A stale
    // object's descendants are all stale, so the walk stops at one already stale.
    void placement_changed();
    // After a change to the local values: the world placement must be worked out again.
    void local_changed();
    void refresh_placement() const;

    Scene* scene_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
    std::uint64_t serial_ = 0;
    std::string name_;
    std::string tag_;
    bool active_self_ = true;
    bool active_in_hierarchy_ = true;
    bool destroy_pending_ = false;
    bool in_scene_ = true;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    vec3 local_position_{0};
    quat local_rotation_{1, 0, 0, 0};
    vec3 local_scale_{1};
    // The world placement as last worked out; an object is only fresh while its parents are.
    mutable vec3 world_position_{0};
    mutable quat world_rotation_{1, 0, 0, 0};
    mutable vec3 world_scale_{1};
    mutable bool placement_stale_ = true;
    // Some child may hold a fresh placement; while none does, a change need not visit them.
    mutable bool fresh_children_ = false;
    // At the origin, unturned and unscaled, to the bit: a parent that moves nothing.
    bool plain_ = true;
    std::uint32_t placement_version_ = 0;
    std::uint32_t children_moved_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
    ScreenRect* rect_ = nullptr;  // kept in step with the local position
};

template <class T>
T* Object::get() const {
    for (const auto& component : components_)
        if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
    return nullptr;
}

template <class T>
T* Object::get_in_children() const {
    if (T* own = get<T>()) return own;
    for (Object* child : children_)
        if (T* found = child->get_in_children<T>()) return found;
    return nullptr;
}

template <class T>
T& Object::add() {
    return static_cast<T&>(add_component(std::make_unique<T>(), T::static_type()));
}

template <class T>
T* Component::get() const {
    return object_->get<T>();
}

template <class T>
Ref<T>::Ref(T* component) : object_(component ? &component->object() : nullptr), component_(component) {}

}  // namespace sg

#include "platform/time.h"

namespace sg {

class Store;
class Random;
class Resources;
class Log;
class Input;
class Screen;
class SceneLoading;
class AudioBackend;
class Camera;
class Scheduler;
class Physics;
class Application;
class Settings;
class MobileAds;
class PlacementAds;

// The running scene: owns every object, finds them, spawns and destroys them, and offers the
// platform's services to the components.
class Scene {
public:
    virtual ~Scene() = default;

    // The object a reference names, or null once that life of it has ended. Inline, since every
    // kept reference is resolved each time it is used, many times a frame.
    Object* resolve(std::uint32_t index, std::uint32_t generation) const {
        return index < object_slots_.size() && object_slots_[index].generation == generation
                   ? object_slots_[index].object.get()
                   : nullptr;
    }

    // ---- Finding. A global find sees only shown objects; a hidden object counts as absent.
    // A path ("Canvas/StartBut") starts at a root object; a bare name matches anywhere. When several
    // shown objects match, the one created first wins.
    virtual Object* find(std::string_view name_or_path) const = 0;
    // The same, but also finds hidden objects (for what a scene knows to be there while hidden).
    virtual Object* find_any(std::string_view name_or_path) const = 0;
    virtual Object* find_with_tag(std::string_view tag) const = 0;
    // Fills `out` (cleared first, capacity kept) with every shown object of that tag, in creation order.
    virtual void find_all_with_tag(std::string_view tag, std::vector<Object*>& out) const = 0;
    // The shown camera that draws on top (highest depth; the first created on a tie), or null.
    virtual Camera* current_camera() const = 0;
    // The first shown camera in creation order, or null.
    virtual Camera* first_camera() const = 0;
    // Counts the changes that can alter what a find gives: an object created, renamed, moved under
    // another parent or gone, or shown or hidden. While it stays the same, the same find gives the same object, so a
    // find made every frame may be kept until it moves.
    virtual std::uint64_t find_epoch() const = 0;
    // The same, name by name: a name's key (taken once; names may share one) and a stamp that moves
    // whenever a find of a name with that key, or of a path ending in it, may give something else: an
    // object of that name created, renamed or gone, or that object or one above it shown, hidden,
    // renamed or moved under another parent. An object of another name spawned or gone leaves it.
    virtual std::uint32_t name_key(std::string_view name) const = 0;
    virtual std::uint64_t name_stamp(std::uint32_t key) const = 0;
    // Counts moves of objects under another parent (and new scenes): what hangs above an object stays
    // the same while it does.
    virtual std::uint64_t parents_epoch() const = 0;

    // ---- Spawning and destroying.
    // A copy of `original` (a scene object or a template resource) with its children and components,
    // named after it plus "(Clone)", at a world position and rotation, under `parent` (null: a root).
    // References inside the original's own tree point into the copy. Creation calls run inside.
    virtual Object* spawn(const Object& original, vec3 position, quat rotation, Object* parent = nullptr) = 0;
    // The same, keeping the original's local placement under `parent`.
    virtual Object* spawn(const Object& original, Object* parent = nullptr) = 0;
    // A new empty object.
    virtual Object* create(std::string name, Object* parent = nullptr) = 0;
    // Destruction takes effect at the end of the frame, with the children and their routines.
    virtual void destroy(Object& object) = 0;

    // ---- Services.
    virtual Time& time() = 0;
    virtual Store& store() = 0;
    virtual Random& random() = 0;
    virtual Resources& resources() = 0;
    virtual Log& log() = 0;
    virtual Input& input() = 0;
    virtual Screen& screen() = 0;
    virtual SceneLoading& scene_loading() = 0;
    virtual AudioBackend& audio() = 0;
    virtual Scheduler& scheduler() = 0;
    virtual Physics& physics() = 0;
    virtual Application& application() = 0;
    virtual const Settings& settings() = 0;
    // The two advertising services; on a device without an ad network they never have an ad.
    virtual MobileAds& mobile_ads() = 0;
    virtual PlacementAds& placement_ads() = 0;

protected:
    // Which object each index holds in which life: the world fills it and owns what it holds (an
    // ended life leaves it empty), a reference reads it.
    struct ObjectSlot {
        std::unique_ptr<Object> object;
        std::uint32_t generation = 1;
    };
    std::vector<ObjectSlot> object_slots_;
};

inline Object* ObjectRef::get() const { return scene_ ? scene_->resolve(index_, generation_) : nullptr; }

}  // namespace sg
