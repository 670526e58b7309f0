#pragma once
// The engine's scene: owns the objects, runs the frame and offers the platform services.
// The frame order is in World::step and written down in engine/docs/ENGINE.md.
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Scheduler.h"
#include "engine/ads/NoAds.h"
#include "engine/ads/SponsorAds.h"
#include "engine/store/SceneStore.h"
#include "platform/application.h"
#include "platform/fields.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/scene_loading.h"
#include "platform/ui.h"

namespace sg {

class Registry;
class AssetResources;
class PhysicsWorld;
class SceneCatalogue;
class BackgroundLoad;

// Services the world does not own.
struct WorldServices {
    Store* store = nullptr;
    Random* random = nullptr;
    Log* log = nullptr;
    AudioBackend* audio = nullptr;
    Application* application = nullptr;
    const Settings* settings = nullptr;
    const Registry* registry = nullptr;
    AssetResources* resources = nullptr;
    const SceneCatalogue* scenes = nullptr;  // may be null for worlds built by hand (tests)
    MobileAds* mobile_ads = nullptr;         // null: the world's own, with no ad network
    PlacementAds* placement_ads = nullptr;
};

// Heterogeneous lookup, so that finding "Enemy(3)" by a string_view allocates nothing.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
using NameIndex = std::unordered_map<std::string, std::vector<Object*>, StringHash, std::equal_to<>>;

class World final : public Scene, public Screen, public SceneLoading {
public:
    explicit World(WorldServices services, vec2 screen_size = {1280, 720});
    ~World() override;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- Scene
    Object* find(std::string_view name_or_path) const override;
    Object* find_any(std::string_view name_or_path) const override;
    Object* find_with_tag(std::string_view tag) const override;
    void find_all_with_tag(std::string_view tag, std::vector<Object*>& out) const override;
    Camera* current_camera() const override;
    Camera* first_camera() const override;
    std::uint64_t find_epoch() const override { return find_epoch_; }
    std::uint32_t name_key(std::string_view name) const override {
        return static_cast<std::uint32_t>(StringHash{}(name) & (kNameStamps - 1));
    }
    std::uint64_t name_stamp(std::uint32_t key) const override { return name_stamps_[key & (kNameStamps - 1)]; }
    std::uint64_t parents_epoch() const override { return parents_epoch_; }
    Object* spawn(const Object& original, vec3 position, quat rotation, Object* parent = nullptr) override;
    Object* spawn(const Object& original, Object* parent = nullptr) override;
    Object* create(std::string name, Object* parent = nullptr) override;
    void destroy(Object& object) override;
    Time& time() override { return time_; }
    // writes stop once a scene load is asked for (see SceneStore)
    Store& store() override { return scene_store_; }
    Random& random() override { return *services_.random; }
    Resources& resources() override;
    Log& log() override { return *services_.log; }
    Input& input() override { return input_; }
    Screen& screen() override { return *this; }
    SceneLoading& scene_loading() override { return *this; }
    AudioBackend& audio() override { return *services_.audio; }
    Scheduler& scheduler() override { return scheduler_; }
    Physics& physics() override;
    Application& application() override { return *services_.application; }
    const Settings& settings() override;
    MobileAds& mobile_ads() override;
    PlacementAds& placement_ads() override;

    // ---- Screen
    vec2 size() const override { return screen_size_; }
    bool pointer_over_control(vec2 screen_position) const override;
    void set_screen_size(vec2 size);
    vec4 safe_area() const override { return safe_area_; }
    float pixels_per_mm() const override { return pixels_per_mm_; }
    void set_safe_area(vec4 insets);
    void set_pixels_per_mm(float pixels_per_mm);
    // The topmost shown control catching the pointer at that screen position, or null.
    Object* control_at(vec2 screen_position) const;
    // How far beside a tappable scene object's tap area a press still reaches it, in pixels: half
    // a fingertip, measured in the layout's units so that it grows and shrinks with the window.
    float finger_reach() const;
    // The scene object a press at that screen position reaches, controls aside: the tappable object
    // whose collider the press hits; else the tappable object whose tap area is nearest, within a
    // finger's reach; else whatever collider the press hits; else null.
    Object* scene_object_at(vec2 screen_position) const;
    // A shown canvas at the root that takes every press (see Canvas::modal), or null.
    const Object* modal_canvas() const;

    // ---- Scene loading
    int active_scene() const override { return active_scene_; }
    // The scene asked for during this frame (switched in at its end), or -1.
    int pending_scene() const { return pending_scene_; }
    void load(int number) override;
    std::shared_ptr<const SceneLoad> load_in_background(int number) override;

    // ---- Engine side
    // One frame of `real_delta` seconds (see ENGINE.md for the phases).
    void step(float real_delta);
    // Replaces the scene now with scene `number` of the catalogue (start-up, tests). Throws
    // SceneError for a broken scene file.
    void load_now(int number);
    // Replaces the scene now with the objects of one scene file (tests, tools). Throws SceneError.
    void load_file_now(const std::filesystem::path& file, int number = 0);
    void load_file_now_from(const Json& document, const std::string& label, int number = 0);
    // A tap on that object in the next frame, as a player's: a button runs its operations if
    // interactable, a scene object gets its press call; the pointer is placed over it first.
    void tap(Object& object);
    // Where a player would put the pointer to press this object (a control's centre, or the
    // object's position through the current camera).
    vec2 screen_position_of(const Object& object) const;
    // Every object of the scene, parents before children, in child order (templates excluded).
    std::vector<Object*> scene_objects() const;
    bool quit_requested() const { return quit_requested_; }
    void request_quit() { quit_requested_ = true; }
    void set_random(Random* random) { services_.random = random; }
    std::size_t object_count() const { return live_objects_; }

    // ---- For the engine's own parts
    Object* new_object(std::string name, Object* parent, bool in_scene);
    Component& add_component(Object& object, std::unique_ptr<Component> component, const TypeInfo& type);
    // Creation calls for a freshly built tree (scene load or spawn); its components then wait for
    // their first frame.
    void awaken_tree(Object& root);
    // Around a rename: the object leaves the name index under its old name and joins it under the new.
    void name_leaving(Object& object);
    void name_taken(Object& object);
    void object_retagged(Object& object, const std::string& old_tag);
    void object_shown_changed(Object& object);
    const std::vector<Object*>& roots() const { return roots_; }
    void root_added(Object& object);
    // The object moved under another parent: finds by path through it may give something else.
    void parent_changed(Object& object);
    void root_removed(Object& object);
    const Registry& registry() const { return *services_.registry; }
    AssetResources& asset_resources() { return *services_.resources; }
    const WorldServices& services() const { return services_; }
    // While a scene file or a copy is being built, creation calls wait until the whole tree exists.
    void set_building(bool building) { building_ += building ? 1 : -1; }
    // After a scene file is built: fits the canvases and runs every creation call.
    void begin_scene(int number);

private:
    static bool is_within(const Object& object, const Object& root);
    // What a find of that name (or a path ending in it) sees has changed.
    void name_changed(const std::string& name) { name_stamps_[name_key(name)] = ++stamp_clock_; }
    // ... of the object's name and of every name below it (their paths run through it).
    void names_changed_within(const Object& object);

    Object* find_in(std::string_view name_or_path, bool shown_only) const;
    Object* clone_tree(const Object& original, Object* parent, RefRemap& map);
    std::unique_ptr<Component> copy_component(const TypeInfo& type, const Component& original);
    // The released objects go; their shells and reusable components wait for the next spawns.
    void keep_spares();
    void run_first_frame_calls();
    void dispatch_contacts();
    void dispatch_presses();
    void run_per_frame_calls();
    void flush_destroyed();
    void release(Object& object);
    void advance_background_load();
    void switch_scene_if_asked();
    void clear();
    void fit_canvases();

    WorldServices services_;
    SceneStore scene_store_;
    std::vector<std::uint32_t> free_slots_;
    std::uint64_t next_serial_ = 1;
    std::size_t live_objects_ = 0;
    std::vector<Object*> roots_;
    NameIndex names_;
    std::uint64_t find_epoch_ = 1;
    // Stamps by name key, drawn from one clock, so a stamp never comes back to a value it had.
    static constexpr std::size_t kNameStamps = 4096;
    std::vector<std::uint64_t> name_stamps_ = std::vector<std::uint64_t>(kNameStamps, 1);
    std::uint64_t stamp_clock_ = 1;
    std::uint64_t parents_epoch_ = 1;
    NameIndex tags_;
    // A component in a list, beside its place in creation order: the first dead one is found
    // without reading the components made before it.
    struct Listed {
        Component* component;
        std::uint64_t listed;
    };
    std::vector<Listed> components_;        // creation order
    std::vector<Listed> frame_components_;  // those with a per-frame call, in creation order
    std::uint64_t next_listed_ = 1;
    // the earliest made of the components released since the last flush
    std::uint64_t oldest_dead_ = std::numeric_limits<std::uint64_t>::max();
    void drop_dead(std::vector<Listed>& list) const;
    std::vector<Component*> not_started_;  // awoken, waiting for their first frame
    std::vector<Object*> destroy_queue_;
    std::vector<Camera*> cameras_;
    Scheduler scheduler_;
    std::unique_ptr<PhysicsWorld> physics_;
    NoMobileAds no_mobile_ads_;  // used when the services bring none and the stand-in is off
    SponsorAds sponsor_ads_{*this};  // the stand-in: the game's own sponsor card
    NoPlacementAds no_placement_ads_;
    std::vector<struct Contact> contacts_;
    Input input_;
    Time time_;
    vec2 screen_size_;
    vec4 safe_area_{0};
    float pixels_per_mm_ = 0;
    int active_scene_ = -1;
    int pending_scene_ = -1;
    std::shared_ptr<BackgroundLoad> background_load_;
    bool quit_requested_ = false;
    int building_ = 0;  // nested builds: a template may load another template
    std::vector<std::unique_ptr<Object>> graveyard_;  // released objects, deleted after the flush
    // A steady battle spawns as many projectiles as it removes: the spent ones are built anew in
    // place, so a steady frame takes nothing from the heap.
    static constexpr std::size_t kSpareLimit = 4096;
    std::vector<std::unique_ptr<Object>> spare_objects_;
    std::unordered_map<const TypeInfo*, std::vector<std::unique_ptr<Component>>> spare_components_;
    std::vector<NameIndex::node_type> spare_index_nodes_;  // names and tags no longer used
    RefRemap spare_remap_;
    ObjectRef tapped_;
    ObjectRef pressed_object_;
    ObjectRef pressed_button_;
};

}  // namespace sg
