#include "engine/World.h"

#include <algorithm>

#include "engine/AssetResources.h"
#include "engine/JsonSettings.h"
#include "engine/SceneFile.h"
#include "engine/TapArea.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/HitTest.h"
#include "platform/camera.h"
#include "platform/store.h"

namespace sg {

namespace {

constexpr std::size_t kSpareIndexNodes = 1024;

bool created_before(const Object* a, const Object* b) { return a->serial() < b->serial(); }

// A name no object carries any more leaves the index; its entry is kept for the next new name.
void erase_from_index(NameIndex& index, const std::string& key, Object* object, std::vector<NameIndex::node_type>& spare) {
    auto it = index.find(key);
    if (it == index.end()) return;
    // a list is in creation order, and long for a tag every projectile has: what goes is most
    // often among the latest made, so it is looked for from the end
    auto& list = it->second;
    if (auto at = std::find(list.rbegin(), list.rend(), object); at != list.rend()) list.erase(std::next(at).base());
    if (!list.empty()) return;
    if (spare.size() < kSpareIndexNodes) spare.push_back(index.extract(it));
    else index.erase(it);
}

// Index lists keep creation order, so "the first one created" wins among several matches.
void insert_into_index(NameIndex& index, const std::string& key, Object* object, std::vector<NameIndex::node_type>& spare) {
    auto found = index.find(key);
    if (found == index.end()) {
        if (spare.empty()) {
            found = index.emplace(key, std::vector<Object*>{}).first;
        } else {
            NameIndex::node_type node = std::move(spare.back());
            spare.pop_back();
            node.key().assign(key);
            node.mapped().clear();
            found = index.insert(std::move(node)).position;
        }
    }
    auto& list = found->second;
    auto at = std::upper_bound(list.begin(), list.end(), object, created_before);
    list.insert(at, object);
}

}  // namespace

World::World(WorldServices services, vec2 screen_size)
    : services_(services), scene_store_(services.store), physics_(std::make_unique<PhysicsWorld>()), screen_size_(screen_size) {}

World::~World() { clear(); }

Resources& World::resources() { return *services_.resources; }
Physics& World::physics() { return *physics_; }

const Settings& World::settings() {
    static const JsonSettings none{Json::object()};
    return services_.settings ? *services_.settings : none;
}

MobileAds& World::mobile_ads() {
    if (services_.mobile_ads) return *services_.mobile_ads;
    // without an ad network the game's own sponsor card stands in, unless the player turned it off
    return settings().text("ads.stand_in", "sponsor") == "none" ? static_cast<MobileAds&>(no_mobile_ads_) : sponsor_ads_;
}
PlacementAds& World::placement_ads() { return services_.placement_ads ? *services_.placement_ads : no_placement_ads_; }

// ---- Objects ----------------------------------------------------------------------------------

Object* World::new_object(std::string name, Object* parent, bool in_scene) {
    std::uint32_t index;
    if (!free_slots_.empty()) {
        index = free_slots_.back();
        free_slots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(object_slots_.size());
        object_slots_.emplace_back();
    }
    ObjectSlot& slot = object_slots_[index];
    if (spare_objects_.empty()) {
        slot.object.reset(new Object());
    } else {
        slot.object = std::move(spare_objects_.back());
        spare_objects_.pop_back();
    }
    Object* object = slot.object.get();
    object->scene_ = this;
    object->index_ = index;
    object->generation_ = slot.generation;
    object->serial_ = next_serial_++;
    object->name_ = std::move(name);
    object->in_scene_ = in_scene;
    object->parent_ = parent;
    if (parent) {
        parent->children_.push_back(object);
        object->active_in_hierarchy_ = parent->active_in_hierarchy_;
    } else if (in_scene) {
        roots_.push_back(object);
    }
    if (in_scene) {
        ++find_epoch_;
        name_changed(object->name_);
        insert_into_index(names_, object->name_, object, spare_index_nodes_);
        insert_into_index(tags_, object->tag_, object, spare_index_nodes_);
        ++live_objects_;
    }
    return object;
}

Object* World::create(std::string name, Object* parent) { return new_object(std::move(name), parent, true); }

Component& World::add_component(Object& object, std::unique_ptr<Component> component, const TypeInfo& type) {
    Component* raw = component.get();
    raw->object_ = &object;
    raw->type_ = &type;
    raw->awoken_ = raw->started_ = raw->dead_ = false;
    if (auto* rect = dynamic_cast<ScreenRect*>(raw); rect && !object.rect_) object.rect_ = rect;
    object.components_.push_back(std::move(component));
    if (object.in_scene_) {
        raw->listed_ = next_listed_++;
        components_.push_back({raw, raw->listed_});
        if (type.has_frame_call) frame_components_.push_back({raw, raw->listed_});
        physics_->add(*raw);
        if (auto* camera = dynamic_cast<Camera*>(raw)) cameras_.push_back(camera);
        // an object made by hand (not a load or a spawn) is awoken at once if shown
        if (object.active_in_hierarchy_ && building_ == 0) {
            raw->awoken_ = true;
            raw->on_create();
            not_started_.push_back(raw);
        }
    }
    return *raw;
}

void World::awaken_tree(Object& root) {
    if (!root.in_scene_ || !root.active_in_hierarchy_) return;
    // a creation call may hide or destroy what comes after it; each object is tested when reached
    for (std::size_t i = 0; i < root.components_.size(); ++i) {
        Component* component = root.components_[i].get();
        if (component->awoken_ || component->dead_ || !root.active_in_hierarchy_) continue;
        component->awoken_ = true;
        component->on_create();
        not_started_.push_back(component);
    }
    for (std::size_t i = 0; i < root.children_.size(); ++i) awaken_tree(*root.children_[i]);
}

void World::name_leaving(Object& object) {
    if (!object.in_scene_) return;
    ++find_epoch_;
    names_changed_within(object);
    erase_from_index(names_, object.name_, &object, spare_index_nodes_);
}

void World::name_taken(Object& object) {
    if (!object.in_scene_) return;
    name_changed(object.name_);
    insert_into_index(names_, object.name_, &object, spare_index_nodes_);
}

void World::names_changed_within(const Object& object) {
    name_changed(object.name_);
    for (const Object* child : object.children_) names_changed_within(*child);
}

void World::parent_changed(Object& object) {
    ++find_epoch_;
    ++parents_epoch_;
    if (object.in_scene_) names_changed_within(object);
}

void World::object_retagged(Object& object, const std::string& old_tag) {
    if (!object.in_scene_) return;
    erase_from_index(tags_, old_tag, &object, spare_index_nodes_);
    insert_into_index(tags_, object.tag_, &object, spare_index_nodes_);
}

void World::object_shown_changed(Object& object) {
    if (!object.in_scene_) return;
    ++find_epoch_;
    names_changed_within(object);
    if (building_ > 0) return;
    if (object.active_in_hierarchy_) awaken_tree(object);
    else scheduler_.drop_stopped_owners();  // a hidden object's routines stop
}

void World::root_added(Object& object) { roots_.push_back(&object); }
void World::root_removed(Object& object) { std::erase(roots_, &object); }

// ---- Finding ----------------------------------------------------------------------------------

Object* World::find_in(std::string_view name_or_path, bool shown_only) const {
    std::size_t slash = name_or_path.rfind('/');
    std::string_view leaf = slash == std::string_view::npos ? name_or_path : name_or_path.substr(slash + 1);
    auto it = names_.find(leaf);
    if (it == names_.end()) return nullptr;
    for (Object* candidate : it->second) {
        if (shown_only && !candidate->active_in_hierarchy_) continue;
        if (slash == std::string_view::npos) return candidate;
        // walk up the path: every part must name the next parent, and the first part a root
        std::string_view rest = name_or_path.substr(0, slash);
        const Object* at = candidate->parent_;
        bool matches = true;
        while (matches) {
            std::size_t cut = rest.rfind('/');
            std::string_view part = cut == std::string_view::npos ? rest : rest.substr(cut + 1);
            if (!at || at->name_ != part) matches = false;
            else if (cut == std::string_view::npos) matches = at->parent_ == nullptr;
            if (!matches || cut == std::string_view::npos) break;
            rest = rest.substr(0, cut);
            at = at->parent_;
        }
        if (matches) return candidate;
    }
    return nullptr;
}

Object* World::find(std::string_view name_or_path) const { return find_in(name_or_path, true); }
Object* World::find_any(std::string_view name_or_path) const { return find_in(name_or_path, false); }

Object* World::find_with_tag(std::string_view tag) const {
    auto it = tags_.find(tag);
    if (it == tags_.end()) return nullptr;
    for (Object* object : it->second)
        if (object->active_in_hierarchy_) return object;
    return nullptr;
}

void World::find_all_with_tag(std::string_view tag, std::vector<Object*>& out) const {
    out.clear();
    auto it = tags_.find(tag);
    if (it == tags_.end()) return;
    for (Object* object : it->second)
        if (object->active_in_hierarchy_) out.push_back(object);
}

Camera* World::first_camera() const {
    for (Camera* camera : cameras_)
        if (!camera->dead_ && camera->object().active()) return camera;
    return nullptr;
}

Camera* World::current_camera() const {
    Camera* best = nullptr;
    for (Camera* camera : cameras_)
        if (!camera->dead_ && camera->object().active() && (!best || camera->depth > best->depth)) best = camera;
    return best;
}

std::vector<Object*> World::scene_objects() const {
    std::vector<Object*> out;
    out.reserve(live_objects_);
    auto walk = [&](auto& self, Object* object) -> void {
        out.push_back(object);
        for (Object* child : object->children_) self(self, child);
    };
    for (Object* root : roots_) walk(walk, root);
    return out;
}

// ---- Spawning and destroying ----------------------------------------------------------------

Object* World::clone_tree(const Object& original, Object* parent, RefRemap& map) {
    Object* copy = new_object(original.name_, parent, true);
    map.add(&original, copy);
    copy->tag_ = original.tag_;
    if (copy->tag_ != "") object_retagged(*copy, "");
    copy->active_self_ = original.active_self_;
    copy->active_in_hierarchy_ = original.active_self_ && (!parent || parent->active_in_hierarchy_);
    copy->local_position_ = original.local_position_;
    copy->local_rotation_ = original.local_rotation_;
    copy->local_scale_ = original.local_scale_;
    copy->plain_ = original.plain_;
    for (const auto& component : original.components_) {
        const TypeInfo& type = component->type();
        add_component(*copy, copy_component(type, *component), type);
    }
    for (const Object* child : original.children_) clone_tree(*child, copy, map);
    return copy;
}

std::unique_ptr<Component> World::copy_component(const TypeInfo& type, const Component& original) {
    if (type.assign) {
        auto spares = spare_components_.find(&type);
        if (spares != spare_components_.end() && !spares->second.empty()) {
            std::unique_ptr<Component> spare = std::move(spares->second.back());
            spares->second.pop_back();
            type.assign(*spare, original);
            return spare;
        }
    }
    return type.clone(original);
}

Object* World::spawn(const Object& original, Object* parent) {
    RefRemap map = std::move(spare_remap_);  // a spawn inside a spawn starts a list of its own
    map.clear();
    ++building_;  // creation calls wait until the whole copy exists
    // A copy made under the original or one of its own children would be met again while the
    // original's children are copied: it is made outside and moved there whole.
    bool under_itself = false;
    for (const Object* up = parent; up && !under_itself; up = up->parent_) under_itself = up == &original;
    Object* copy = clone_tree(original, under_itself ? nullptr : parent, map);
    if (under_itself) copy->set_parent(parent, false);
    map.sort();
    // references inside the original's own tree now point into the copy
    for (const auto& [from, to] : map)
        for (const auto& component : to->components_)
            for (const FieldInfo& field : component->type().fields)
                if (field.remap) field.remap(*component, map);
    spare_remap_ = std::move(map);
    --building_;
    copy->set_name(original.name_ + "(Clone)");
    if (building_ == 0) awaken_tree(*copy);
    return copy;
}

Object* World::spawn(const Object& original, vec3 position, quat rotation, Object* parent) {
    ++building_;
    Object* copy = spawn(original, parent);
    copy->set_position(position);
    copy->set_rotation(rotation);
    --building_;
    if (building_ == 0) awaken_tree(*copy);
    return copy;
}

void World::destroy(Object& object) {
    if (object.destroy_pending_ || !object.in_scene_) return;
    object.destroy_pending_ = true;
    destroy_queue_.push_back(&object);
}

void World::release(Object& object) {
    for (std::size_t i = object.children_.size(); i-- > 0;) release(*object.children_[i]);
    for (auto& component : object.components_) {
        component->dead_ = true;
        oldest_dead_ = std::min(oldest_dead_, component->listed_);
        physics_->remove(*component);
    }
    if (object.in_scene_) {
        ++find_epoch_;
        name_changed(object.name_);
        erase_from_index(names_, object.name_, &object, spare_index_nodes_);
        erase_from_index(tags_, object.tag_, &object, spare_index_nodes_);
        --live_objects_;
    }
    ObjectSlot& slot = object_slots_[object.index_];
    ++slot.generation;  // every reference to it now reads as empty
    free_slots_.push_back(object.index_);
    object.children_.clear();
    graveyard_.push_back(std::move(slot.object));
}

void World::flush_destroyed() {
    if (destroy_queue_.empty()) return;
    // objects destroyed by the calls below (none should be) wait for the next frame
    std::vector<Object*> queue;
    queue.swap(destroy_queue_);
    for (Object* object : queue) {
        if (!resolve(object->index_, object->generation_)) continue;  // went with a destroyed parent
        if (object->parent_) std::erase(object->parent_->children_, object);
        else std::erase(roots_, object);
        object->parent_ = nullptr;
        release(*object);
    }
    scheduler_.drop_stopped_owners();
    drop_dead(components_);
    drop_dead(frame_components_);
    oldest_dead_ = std::numeric_limits<std::uint64_t>::max();
    std::erase_if(not_started_, [](const Component* c) { return c->dead_; });
    std::erase_if(cameras_, [](const Camera* c) { return c->dead_; });
    keep_spares();
    queue.clear();
    if (destroy_queue_.empty()) destroy_queue_.swap(queue);  // keep the capacity
}

void World::drop_dead(std::vector<Listed>& list) const {
    // what goes is most often among the latest made (projectiles): the components before the
    // earliest made of them are passed over unread
    auto from = std::lower_bound(list.begin(), list.end(), oldest_dead_,
                                 [](const Listed& entry, std::uint64_t listed) { return entry.listed < listed; });
    list.erase(std::remove_if(from, list.end(), [](const Listed& entry) { return entry.component->dead_; }), list.end());
}

void World::keep_spares() {
    for (std::unique_ptr<Object>& object : graveyard_) {
        for (std::unique_ptr<Component>& component : object->components_) {
            const TypeInfo& type = component->type();
            if (!type.assign) continue;
            auto& spares = spare_components_[&type];
            if (spares.size() < kSpareLimit) spares.push_back(std::move(component));
        }
        object->components_.clear();  // the others go now, as they always did
        if (spare_objects_.size() < kSpareLimit) {
            object->make_fresh();
            spare_objects_.push_back(std::move(object));
        }
    }
    graveyard_.clear();
}

void World::clear() {
    ++find_epoch_;
    ++parents_epoch_;
    std::fill(name_stamps_.begin(), name_stamps_.end(), ++stamp_clock_);
    scheduler_.clear();
    physics_->clear();
    for (Object* root : std::vector<Object*>(roots_)) release(*root);
    for (ObjectSlot& slot : object_slots_)
        if (slot.object) {
            // templates held for resources
            for (auto& component : slot.object->components_) component->dead_ = true;
            ++slot.generation;
            graveyard_.push_back(std::move(slot.object));
        }
    free_slots_.clear();
    for (std::uint32_t i = 0; i < object_slots_.size(); ++i)
        free_slots_.push_back(static_cast<std::uint32_t>(object_slots_.size() - 1 - i));
    roots_.clear();
    names_.clear();
    tags_.clear();
    components_.clear();
    frame_components_.clear();
    oldest_dead_ = std::numeric_limits<std::uint64_t>::max();
    not_started_.clear();
    destroy_queue_.clear();
    cameras_.clear();
    graveyard_.clear();
    // the next scene spawns other things
    spare_objects_.clear();
    spare_components_.clear();
    spare_index_nodes_.clear();
    live_objects_ = 0;
    pressed_button_ = pressed_object_ = tapped_ = ObjectRef();
    if (services_.resources) services_.resources->forget_templates();
}

// ---- The frame --------------------------------------------------------------------------------

void World::step(float real_delta) {
    time_.advance(real_delta);
    scheduler_.set_time(time_.clock(), time_.frame());
    input_.begin_frame();
    advance_background_load();
    run_first_frame_calls();   // components that have not had their first frame yet
    physics_->step(time_.delta(), contacts_);
    dispatch_contacts();       // trigger and collision entries of this step
    dispatch_presses();        // pointer presses on controls and objects
    run_per_frame_calls();
    scheduler_.resume(time_.clock(), time_.frame());  // timed routines whose waits ended, due calls
    flush_destroyed();         // destruction takes effect here, at the end of the frame
    if (services_.store) services_.store->commit();  // this frame's writes, in one transaction
    switch_scene_if_asked();
}

void World::run_first_frame_calls() {
    // a first-frame call may spawn objects whose components start in this same frame
    for (std::size_t i = 0; i < not_started_.size(); ++i) {
        Component* component = not_started_[i];
        if (component->dead_ || component->started_ || !component->object_->active_in_hierarchy_) continue;
        component->started_ = true;
        component->on_first_frame();
    }
    std::erase_if(not_started_, [](const Component* c) { return c->started_ || c->dead_; });
}

void World::dispatch_contacts() {
    for (const Contact& contact : contacts_) {
        Object& a = contact.a->object();
        Object& b = contact.b->object();
        auto notify = [&](Object& self, Object& other) {
            for (std::size_t i = 0; i < self.components_.size(); ++i) {
                Component* component = self.components_[i].get();
                if (component->dead_ || !component->started_ || !self.active_in_hierarchy_) continue;
                if (contact.trigger) component->on_trigger_enter(other);
                else component->on_collision_enter(other);
            }
        };
        notify(a, b);
        notify(b, a);
    }
    contacts_.clear();
}

void World::tap(Object& object) {
    tapped_ = &object;
    vec2 at = screen_position_of(object);
    input_.pointer_down(at);
    input_.pointer_up(at);
}

vec2 World::screen_position_of(const Object& object) const {
    if (object.rect_) {
        vec2 low, high;
        object.rect_->screen_bounds(low, high);
        return (low + high) * 0.5f;
    }
    if (Camera* camera = current_camera()) return vec2(camera->world_to_screen(object.position()));
    return screen_size_ * 0.5f;
}

Object* World::control_at(vec2 screen_position) const { return topmost_control_at(roots_, screen_position); }

bool World::pointer_over_control(vec2 screen_position) const { return control_at(screen_position) != nullptr; }

float World::finger_reach() const {
    // the layout's canvas knows how long its unit is under the finger, and how many pixels it spans
    for (Object* root : roots_)
        if (const Canvas* canvas = root->get<Canvas>(); canvas && canvas->unit_mm > 0 && root->active_in_hierarchy_)
            return kFingerReachMm / canvas->unit_mm * canvas->scale_factor();
    if (pixels_per_mm_ > 0) return kFingerReachMm * pixels_per_mm_;
    // nothing says how large the screen is: take it for a phone's, whose short side is about 68 mm
    return kFingerReachMm / 67.75f * std::min(screen_size_.x, screen_size_.y);
}

Object* World::scene_object_at(vec2 screen_position) const {
    Camera* camera = current_camera();
    if (!camera) return nullptr;
    RaycastHit hit;
    Object* struck = physics_->raycast(camera->screen_point_to_ray(screen_position), hit) ? hit.object : nullptr;
    if (struck && answers_taps(*struck)) return struck;
    // a fingertip covers more than its centre: the press goes to the tappable object nearest to it
    // on the screen, when one lies within reach (on a tie, the one created first)
    const float reach = finger_reach();
    float nearest = reach * reach;
    Object* chosen = nullptr;
    const Object* measured = nullptr;  // an object with several tappable components is measured once
    for (const Listed& listed : components_) {
        const Component* component = listed.component;
        const Object* object = component->object_;
        if (component->dead_ || object == measured || !object->active_in_hierarchy_ || object->rect_ ||
            !component->answers_taps())
            continue;
        measured = object;
        vec2 low, high;
        if (!tap_area_on_screen(*object, *camera, low, high)) continue;
        if (float distance = squared_distance_to_rect(screen_position, low, high); distance <= nearest &&
            (!chosen || distance < nearest)) {
            nearest = distance;
            chosen = const_cast<Object*>(object);
        }
    }
    return chosen ? chosen : struck;
}

const Object* World::modal_canvas() const {
    for (const Object* root : roots_)
        if (root->active_in_hierarchy_)
            if (const Canvas* canvas = root->get<Canvas>(); canvas && canvas->modal) return root;
    return nullptr;
}

bool World::is_within(const Object& object, const Object& root) {
    for (const Object* at = &object; at; at = at->parent_)
        if (at == &root) return true;
    return false;
}

void World::dispatch_presses() {
    auto press_object = [&](Object* object) {
        pressed_object_ = object;
        for (std::size_t i = 0; object && i < object->components_.size(); ++i) {
            Component* component = object->components_[i].get();
            if (!component->dead_ && component->started_ && object->active_in_hierarchy_) component->on_press();
        }
    };
    auto button_of = [](Object* object) -> Button* {
        for (; object; object = object->parent_)
            if (auto* button = object->get<Button>()) return button;
        return nullptr;
    };

    if (input_.pointer_went_down()) {
        vec2 at = input_.pointer_position();
        Object* tapped = tapped_.get();
        tapped_ = ObjectRef();
        if (const Object* modal = modal_canvas()) {
            // a card over everything: only its own buttons answer, whether a player taps or a
            // script names one, and no scene object beneath it is pressed
            Object* pressed = tapped ? tapped : control_at(at);
            Button* button = pressed && pressed->rect_ && is_within(*pressed, *modal) ? button_of(pressed) : nullptr;
            pressed_button_ = button ? &button->object() : nullptr;
        } else if (tapped) {
            // a scripted tap goes to the object named, wherever it is drawn
            Button* button = tapped->rect_ ? button_of(tapped) : nullptr;
            pressed_button_ = button ? &button->object() : nullptr;
            if (!button) press_object(tapped);
        } else {
            Object* control = control_at(at);
            Button* button = button_of(control);
            pressed_button_ = button ? &button->object() : nullptr;
            // presses on scene objects go through the camera, also under a control: the game asks
            // the hit test itself where that matters. Only a press on the open scene reaches beside
            // what it hits, to the tappable object a fingertip was aimed at
            if (control) {
                RaycastHit hit;
                Camera* camera = current_camera();
                if (camera && physics_->raycast(camera->screen_point_to_ray(at), hit)) press_object(hit.object);
            } else if (Object* object = scene_object_at(at)) {
                press_object(object);
            }
        }
        if (Object* pressed = pressed_button_.get())
            if (Button* button = pressed->get<Button>()) button->pressed_look = button->interactable;
    }
    if (input_.pointer_went_up()) {
        if (Object* pressed = pressed_button_.get()) {
            Button* button = pressed->get<Button>();
            button->pressed_look = false;
            bool still_over = tapped_ ? true : button_of(control_at(input_.pointer_position())) == button;
            if (still_over && pressed->active_in_hierarchy_) button->click();
        }
        pressed_button_ = ObjectRef();
        if (Object* object = pressed_object_.get())
            for (std::size_t i = 0; i < object->components_.size(); ++i) {
                Component* component = object->components_[i].get();
                if (!component->dead_ && component->started_ && object->active_in_hierarchy_) component->on_release();
            }
        pressed_object_ = ObjectRef();
    }
}

void World::run_per_frame_calls() {
    // components added during these calls have their first frame next frame
    const std::size_t count = frame_components_.size();
    // the components and their objects lie all over the heap: each is asked for a few calls ahead
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < count && i < kAhead; ++i) __builtin_prefetch(frame_components_[i].component);
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) __builtin_prefetch(frame_components_[i + kAhead].component);
        if (i + kAhead / 2 < count) __builtin_prefetch(frame_components_[i + kAhead / 2].component->object_);
        Component* component = frame_components_[i].component;
        if (component->started_ && !component->dead_ && component->object_->active_in_hierarchy_) component->on_frame();
    }
}

void World::set_screen_size(vec2 size) {
    if (size == screen_size_) return;
    screen_size_ = size;
    fit_canvases();
}

void World::set_safe_area(vec4 insets) {
    if (insets == safe_area_) return;
    safe_area_ = insets;
    fit_canvases();
}

void World::set_pixels_per_mm(float pixels_per_mm) {
    if (pixels_per_mm == pixels_per_mm_) return;
    pixels_per_mm_ = pixels_per_mm;
    fit_canvases();
}

void World::fit_canvases() {
    for (Object* object : scene_objects())
        if (Canvas* canvas = object->get<Canvas>()) canvas->fit_to_screen(screen_size_, safe_area_, pixels_per_mm_);
}

// ---- Scene loading ----------------------------------------------------------------------------

void World::load(int number) {
    pending_scene_ = number;
    scene_store_.close();
}

std::shared_ptr<const SceneLoad> World::load_in_background(int number) {
    background_load_ = std::make_shared<BackgroundLoad>(*services_.scenes, number);
    return background_load_;
}

void World::advance_background_load() {
    if (!background_load_) return;
    background_load_->advance();
    if (background_load_->ready()) {
        pending_scene_ = background_load_->number();
        scene_store_.close();  // this frame is the scene's last
    }
}

void World::switch_scene_if_asked() {
    if (pending_scene_ < 0) return;
    int number = pending_scene_;
    pending_scene_ = -1;
    std::shared_ptr<BackgroundLoad> prepared = std::move(background_load_);
    if (prepared && prepared->number() == number) {
        clear();
        scene_store_.reopen();  // the next scene's creation calls may write
        build_scene(*this, prepared->document(), prepared->label(), number);
        prepared->finish();
    } else {
        load_now(number);
    }
}

void World::load_now(int number) {
    const SceneCatalogue& scenes = *services_.scenes;
    load_file_now(scenes.file_of(number), number);
}

void World::load_file_now(const std::filesystem::path& file, int number) {
    load_file_now_from(read_json_file(file), file.string(), number);
}

void World::load_file_now_from(const Json& document, const std::string& label, int number) {
    clear();
    scene_store_.reopen();  // the next scene's creation calls may write
    build_scene(*this, document, label, number);
}

void World::begin_scene(int number) {
    active_scene_ = number;
    fit_canvases();
    // creation calls may spawn new roots; those are awoken by their own spawn
    std::vector<Object*> roots = roots_;
    for (Object* root : roots)
        if (resolve(root->index_, root->generation_)) awaken_tree(*root);
}

}  // namespace sg
