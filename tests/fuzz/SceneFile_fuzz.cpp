// A scene or template file as the game checks it at start-up: parsed, and every object, component
// and field built into a scratch world with the game's own components. A broken file is a
// SceneError; anything else escaping, or a sanitizer report, is a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/AssetResources.h"
#include "engine/Registry.h"
#include "engine/SceneFile.h"
#include "engine/StdRandom.h"
#include "engine/World.h"
#include "engine/sound/SilentAudio.h"
#include "engine/store/MemoryStore.h"
#include "game_registry.h"

namespace {

struct Scratch {
    Scratch() : resources(SPIREGUARD_ASSET_DIR "/resources") {
        sg::register_engine_components(registry);
        sg::register_game_components(registry);
    }
    sg::Registry registry;
    sg::AssetResources resources;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Scratch scratch;
    const std::string text(reinterpret_cast<const char*>(data), size);
    sg::MemoryStore store;
    sg::StdRandom random(0);
    sg::SilentAudio audio;
    sg::WorldServices services;
    services.store = &store;
    services.random = &random;
    services.audio = &audio;
    services.registry = &scratch.registry;
    services.resources = &scratch.resources;
    sg::World world(services);
    scratch.resources.attach(world);
    try {
        const sg::Json document = sg::parse_json_text(text, "fuzz.json");
        try {
            sg::build_scene(world, document, "fuzz.json", 1, /*validate_only=*/true);
        } catch (const sg::SceneError&) {
        }
        sg::build_template(world, document, "fuzz.template.json");
    } catch (const sg::SceneError&) {
    }
    scratch.resources.forget_templates();
    return 0;
}
