#pragma once
// A small world for engine tests: in-memory store, seeded random source, silent audio, the engine's
// components plus the test's own, and scenes written inline as JSON.
#include <memory>
#include <string>
#include <vector>

#include "engine/AssetResources.h"
#include "engine/Registry.h"
#include "engine/SceneFile.h"
#include "engine/StdRandom.h"
#include "engine/World.h"
#include "engine/sound/SilentAudio.h"
#include "engine/store/MemoryStore.h"
#include "platform/log.h"

namespace sg::testing {

class CollectingLog final : public Log {
public:
    void line(std::string_view text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
};

struct TestWorld {
    explicit TestWorld(std::filesystem::path resources_root = "/nonexistent", const SceneCatalogue* scenes = nullptr,
                       MobileAds* mobile_ads = nullptr, PlacementAds* placement_ads = nullptr)
        : resources(std::move(resources_root)) {
        register_engine_components(registry);
        WorldServices services;
        services.store = &store;
        services.random = &random;
        services.log = &log;
        services.audio = &audio;
        services.registry = &registry;
        services.resources = &resources;
        services.scenes = scenes;
        services.mobile_ads = mobile_ads;
        services.placement_ads = placement_ads;
        world = std::make_unique<World>(services);
        resources.attach(*world);
    }

    // Replaces the scene with the objects of this JSON text; throws SceneError.
    void load(const std::string& scene_json, const std::string& label = "test.json") {
        world->load_file_now_from(Json::parse(scene_json), label);
    }
    void step(int frames = 1, float frame_time = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) {
            audio.advance(frame_time);
            world->step(frame_time);
        }
    }
    // Frames until `seconds` of real time have passed.
    void run_seconds(float seconds, float frame_time = 1.0f / 60.0f) {
        step(static_cast<int>(seconds / frame_time + 0.5f), frame_time);
    }
    Object& object(std::string_view path) {
        Object* found = world->find_any(path);
        if (!found) throw std::runtime_error("no object " + std::string(path));
        return *found;
    }

    Registry registry;
    MemoryStore store;
    StdRandom random{1};
    SilentAudio audio;
    CollectingLog log;
    AssetResources resources;
    std::unique_ptr<World> world;
};

}  // namespace sg::testing
