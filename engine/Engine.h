#pragma once
// Everything one run of the game needs, put together: the store, the random source, the audio
// backend, the resources, the scene catalogue and the world. The headless runner, the desktop
// front end and the end-to-end tests all start the game through here.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Registry.h"
#include "engine/World.h"

namespace sg {

class AssetResources;
class SceneCatalogue;
class StdRandom;
class SilentAudio;
class JsonSettings;

struct EngineOptions {
    std::filesystem::path assets = SPIREGUARD_ASSET_DIR;
    // The save file; empty: the player's data directory. Ignored with `memory_store`.
    std::filesystem::path store_path;
    bool memory_store = false;
    std::uint64_t seed = 0;
    vec2 screen_size{1280, 720};
    vec4 safe_area{0};         // the screen's notch, as pixel insets (left, bottom, right, top)
    float pixels_per_mm = 0;   // the screen's density where the device tells it; 0: unknown
    float frame_time = 1.0f / 60.0f;
    std::ostream* messages = nullptr;  // where the store's and the log's lines go; null: stderr
    // The audio backend; null: a silent one (headless runs).
    AudioBackend* audio = nullptr;
    Application* application = nullptr;  // null: one that only remembers a quit and refuses urls
    MobileAds* mobile_ads = nullptr;      // null: no ad network (the desktop has none)
    PlacementAds* placement_ads = nullptr;
    // The player's settings file read over assets/settings.json; empty: JsonSettings::player_file().
    std::filesystem::path settings_file;
};

// The game's own component types, registered by the game library.
using RegisterComponents = void (*)(Registry&);

class Engine {
public:
    // Checks every scene and template file first: a broken one throws SceneError naming the file,
    // the object path and the field, before anything runs.
    Engine(const EngineOptions& options, RegisterComponents register_game);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Loads scene `number` now (throws SceneError for a number outside the catalogue).
    void start(int number);
    // One frame at the fixed frame time (or `real_delta` when given).
    void frame(std::optional<float> real_delta = std::nullopt);

    World& world() { return *world_; }
    Store& store() { return *store_; }
    Random& random() { return *random_; }
    // Starts the engine's own random source afresh from `seed` (each battle does, so that a replay
    // can start it the same way).
    void reseed(std::uint64_t seed);
    // Every entry of the save, in key order.
    std::vector<std::pair<std::string, std::variant<std::int32_t, std::string>>> saved_entries() const;
    // Tests may replace the random source with their own.
    void set_random(Random* random);
    const Registry& registry() const { return registry_; }
    float frame_time() const { return options_.frame_time; }
    double run_time() const { return world_->time().real_clock(); }
    std::uint64_t frames() const { return world_->time().frame(); }

private:
    class DefaultApplication;
    class StreamLog;
    EngineOptions options_;
    Registry registry_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<StdRandom> own_random_;
    Random* random_ = nullptr;
    std::unique_ptr<SilentAudio> silent_audio_;
    std::unique_ptr<Application> own_application_;
    std::unique_ptr<Log> log_;
    std::unique_ptr<JsonSettings> settings_;
    std::unique_ptr<AssetResources> resources_;
    std::unique_ptr<SceneCatalogue> scenes_;
    std::unique_ptr<World> world_;
    World* world_raw_ = nullptr;  // for the application's quit
};

// Builds every scene of the catalogue and every template under the resources into a scratch world,
// without running anything. Throws SceneError at the first broken file.
void check_assets(const Registry& registry, AssetResources& resources, const SceneCatalogue& scenes);

}  // namespace sg
