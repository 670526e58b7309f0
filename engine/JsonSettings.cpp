/*
 * Builds one table of settings from a defaults file and the override files laid over it, then
 * answers lookups from it. The defaults fix which names exist and what type each has; an override
 * may only replace values. Mistakes found in the files throw at load, while a lookup of a missing
 * or wrongly typed setting quietly gives the caller's fallback.
 */
#include "engine/JsonSettings.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/SceneFile.h"

namespace sg {

namespace {

// Settings that take one of a few words: a value outside them stops the game naming the file.
void check_choices(const Json& values, const std::filesystem::path& file) {
    struct Choice {
        const char* key;
        std::vector<std::string> words;
    };
    static const Choice kChoices[] = {{"ads.stand_in", {"sponsor", "none"}}};
    for (const Choice& choice : kChoices) {
        auto it = values.find(choice.key);
        // A value that is not a text is passed over here; for an override, load has compared its
        // type with the default's before this runs.
        if (it == values.end() || !it->is_string()) continue;
        const std::string value = it->get<std::string>();
        if (std::find(choice.words.begin(), choice.words.end(), value) != choice.words.end()) continue;
        std::string words;
        // For ads.stand_in this builds "sponsor" or "none", quotes included.
        for (const std::string& word : choice.words) words += (words.empty() ? "\"" : " or \"") + word + "\"";
        throw SceneError(file.string() + ": setting \"" + choice.key + "\" is \"" + value + "\"; it must be " + words);
    }
}

}  // namespace

JsonSettings JsonSettings::load(const std::filesystem::path& defaults, const std::vector<std::filesystem::path>& overrides) {
    std::error_code missing;
    // With no defaults file the table starts empty, so any key in an override is unknown and
    // throws.
    Json values = std::filesystem::exists(defaults, missing) ? read_json_file(defaults) : Json::object();
    if (!values.is_object()) throw SceneError(defaults.string() + ": settings are a JSON object of names and values");
    check_choices(values, defaults);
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
            // Later files win, as each writes over what the earlier ones left.
            values[key] = value;
        }
        check_choices(more, file);
    }
    return JsonSettings(std::move(values));
}

std::filesystem::path JsonSettings::player_file() {
    // A relative XDG_CONFIG_HOME is passed over, as the XDG rules ask; with no usable HOME either,
    // the answer is a file in the working directory.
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
