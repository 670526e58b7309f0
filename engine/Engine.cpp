/*
 * Assembles a runnable game from its options and drives it frame by frame. The constructor
 * registers components, checks the assets, and then creates the services that the world is given,
 * using built-in ones where the options supply none. After that, start loads a scene and each
 * frame call advances the world by one step. The world holds plain pointers to services owned
 * here, so it is built last and destroyed first.
 */
#include "engine/Engine.h"

#include <iostream>

#include "engine/AssetResources.h"
#include "engine/JsonSettings.h"
#include "engine/SceneFile.h"
#include "engine/StdRandom.h"
#include "engine/sound/SilentAudio.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "platform/application.h"
#include "platform/log.h"

namespace sg {

class Engine::StreamLog final : public Log {
public:
    explicit StreamLog(std::ostream& out) : out_(out) {}
    void line(std::string_view text) override { out_ << text << '\n'; }

private:
    std::ostream& out_;
};

// Headless runs: a quit ends the run; no browser is opened.
class Engine::DefaultApplication final : public Application {
public:
    // Holds a reference to the engine's pointer, not a copy, because the application is created
    // before the world. Until that pointer is set, quit does nothing.
    explicit DefaultApplication(World*& world) : world_(world) {}
    void quit() override {
        if (world_) world_->request_quit();
    }
    bool open_url(std::string_view) override { return false; }

private:
    World*& world_;
};

// Builds every material, template and scene once in a throwaway world, so that a broken file
// throws at start-up and not in the middle of play.
void check_assets(const Registry& registry, AssetResources& resources, const SceneCatalogue& scenes) {
    MemoryStore store;
    StdRandom random(0);
    SilentAudio audio;
    WorldServices services;
    // The services left unset stay out of the check, the log among them: a broken picture is not
    // logged by load but comes out as the material's own error.
    services.store = &store;
    services.random = &random;
    services.audio = &audio;
    services.registry = &registry;
    services.resources = &resources;
    services.scenes = &scenes;
    // Declared after the services it points to, so that it is destroyed before them.
    World scratch(services);
    resources.attach(scratch);
    for (const std::string& path : resources.material_paths()) resources.read(path, ResourceKind::material);
    for (const std::string& path : resources.template_paths()) {
        std::filesystem::path file = resources.template_file(path);
        build_template(scratch, read_json_file(file), file.string());
    }
    for (int number = 0; number < scenes.count(); ++number) {
        std::filesystem::path file = scenes.file_of(number);
        build_scene(scratch, read_json_file(file), file.string(), number, /*validate_only=*/true);
    }
    // Templates cached during the check belong to the scratch world, which ends with this
    // function. The resources need a new attach before the next template is loaded.
    resources.forget_templates();
}

Engine::Engine(const EngineOptions& options, RegisterComponents register_game) : options_(options) {
    std::ostream& messages = options_.messages ? *options_.messages : std::cerr;
    // Registration comes before check_assets, which hands this registry to the scratch world that
    // builds the templates and scenes.
    register_engine_components(registry_);
    if (register_game) register_game(registry_);

    resources_ = std::make_unique<AssetResources>(options_.assets / "resources");
    scenes_ = std::make_unique<SceneCatalogue>(options_.assets / "scenes");
    check_assets(registry_, *resources_, *scenes_);
    settings_ = std::make_unique<JsonSettings>(JsonSettings::load(
        options_.assets / "settings.json",
        {options_.settings_file.empty() ? JsonSettings::player_file() : options_.settings_file}));

    // memory_store wins over store_path, which is then ignored.
    if (options_.memory_store) store_ = std::make_unique<MemoryStore>();
    else store_ = SqliteStore::open(options_.store_path.empty() ? default_store_path() : options_.store_path, messages);
    // Created even if set_random later puts another source in its place, so that there is always
    // one to go back to.
    own_random_ = std::make_unique<StdRandom>(options_.seed);
    random_ = own_random_.get();
    AudioBackend* audio = options_.audio;
    if (!audio) {
        silent_audio_ = std::make_unique<SilentAudio>();
        audio = silent_audio_.get();
    }
    log_ = std::make_unique<StreamLog>(messages);
    Application* application = options_.application;
    if (!application) {
        own_application_ = std::make_unique<DefaultApplication>(world_raw_);
        application = own_application_.get();
    }
    WorldServices services;
    services.store = store_.get();
    services.random = random_;
    services.log = log_.get();
    services.audio = audio;
    services.application = application;
    services.settings = settings_.get();
    services.registry = &registry_;
    services.resources = resources_.get();
    services.scenes = scenes_.get();
    services.mobile_ads = options_.mobile_ads;
    services.placement_ads = options_.placement_ads;
    world_ = std::make_unique<World>(services, options_.screen_size);
    // From here on the default application's quit reaches the world.
    world_raw_ = world_.get();
    world_->set_safe_area(options_.safe_area);
    world_->set_pixels_per_mm(options_.pixels_per_mm);
    // Replaces the scratch world of the check, which no longer exists.
    resources_->attach(*world_);
}

Engine::~Engine() {
    world_.reset();  // objects stop their sounds while the backend still exists
    world_raw_ = nullptr;
}

void Engine::start(int number) { world_->load_now(number); }

// Without a real delta the step is the fixed frame_time, so a run does not depend on the clock.
// The silent audio has no device to move it on and is advanced by the same amount, before the
// world steps.
void Engine::frame(std::optional<float> real_delta) {
    float delta = real_delta.value_or(options_.frame_time);
    if (silent_audio_) silent_audio_->advance(delta);
    world_->step(delta);
}

// Affects the engine's own source only; one given to set_random keeps its state.
void Engine::reseed(std::uint64_t seed) { own_random_->reseed(seed); }

std::vector<std::pair<std::string, std::variant<std::int32_t, std::string>>> Engine::saved_entries() const {
    const StoreEntries* entries = nullptr;
    // The entries are reached through the concrete store types; with another kind of store the
    // list stays empty. The result is a copy, which later saves do not change.
    if (auto* memory = dynamic_cast<const MemoryStore*>(store_.get())) entries = &memory->entries();
    else if (auto* disk = dynamic_cast<const SqliteStore*>(store_.get())) entries = &disk->entries();
    std::vector<std::pair<std::string, std::variant<std::int32_t, std::string>>> out;
    if (entries)
        for (const auto& [key, value] : entries->values()) out.emplace_back(key, value);
    return out;
}

void Engine::set_random(Random* random) {
    // Null brings back the engine's own source, which continues from where it stopped. A given
    // source is not owned and must outlive its use by the world.
    random_ = random ? random : own_random_.get();
    world_->set_random(random_);
}

}  // namespace sg
