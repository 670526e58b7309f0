#include "app/RunSetup.h"

#include <cstdio>
#include <fstream>

namespace sg {

std::string in_quotes(const std::string& text) { return "\"" + text + "\""; }

std::string seconds_text(double seconds) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

Script load_script(const std::filesystem::path& file) {
    std::error_code error;
    std::ifstream in(file);
    if (!std::filesystem::is_regular_file(file, error) || !in)
        throw RunFailure("--script: cannot read " + in_quotes(file.string()));
    try {
        return parse_script(in);
    } catch (const ScriptError& bad_line) {
        throw RunFailure("--script: " + std::string(bad_line.what()));
    }
}

void check_assets_folder(const std::filesystem::path& assets) {
    std::error_code error;
    if (!std::filesystem::is_directory(assets, error))
        throw RunFailure("--assets: no such directory " + in_quotes(assets.string()));
}

EngineOptions engine_options_for(const RunOptions& options) {
    EngineOptions engine_options;
    engine_options.assets = options.assets;
    engine_options.store_path = options.store;
    engine_options.memory_store = options.memory_store;
    engine_options.seed = options.seed;
    engine_options.screen_size = vec2(static_cast<float>(options.width), static_cast<float>(options.height));
    engine_options.frame_time = options.frame_time;
    return engine_options;
}

}  // namespace sg
