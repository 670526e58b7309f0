// The player's settings file over the game's documented defaults. A broken file is a SceneError
// naming it; anything else escaping, or a sanitizer report, is a fault.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/JsonSettings.h"
#include "engine/SceneFile.h"
#include "tests/fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto player = sg::fuzz::write_scratch_file("settings.json", {reinterpret_cast<const char*>(data), size});
    try {
        sg::JsonSettings settings = sg::JsonSettings::load(SPIREGUARD_ASSET_DIR "/settings.json", {player});
        settings.text("contact.first");
        settings.flag("contact.second");
    } catch (const sg::SceneError&) {
    }
    return 0;
}
