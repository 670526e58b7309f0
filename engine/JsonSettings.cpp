#include "engine/JsonSettings.h"

#include <cstdlib>

#include "engine/SceneFile.h"

namespace sg {

JsonSettings JsonSettings::load(const std::filesystem::path& defaults, const std::vector<std::filesystem::path>& overrides) {
    std::error_code missing;
    Json values = std::filesystem::exists(defaults, missing) ? read_json_file(defaults) : Json::object();
    if (!values.is_object()) throw SceneError(defaults.string() + ": settings are a JSON object of names and values");
    for (const auto& file : overrides) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error)) continue;
        Json more = read_json_file(file);
        if (!more.is_object()) throw SceneError(file.string() + ": settings are a JSON object of names and values");
        for (const auto& [key, value] : more.items()) {
            if (!values.contains(key))
                throw SceneError(file.string() + ": unknown setting \"" + key + "\" (see " + defaults.string() + ")");
            if (value.type() != values[key].type())
                throw SceneError(file.string() + ": setting \"" + key + "\" must be " + describe_json_type(values[key]));
            values[key] = value;
        }
    }
    return JsonSettings(std::move(values));
}

std::filesystem::path JsonSettings::player_file() {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
        return std::filesystem::path(config) / "spireguard" / "settings.json";
    if (const char* home = std::getenv("HOME"); home && home[0])
        return std::filesystem::path(home) / ".config" / "spireguard" / "settings.json";
    return "spireguard-settings.json";
}

std::string JsonSettings::text(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_string() ? it->get<std::string>() : std::string(fallback);
}

bool JsonSettings::flag(std::string_view key, bool fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

}  // namespace sg
