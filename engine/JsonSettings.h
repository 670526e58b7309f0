#pragma once
// Settings from JSON files: the game's documented defaults, then the player's own file on top.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/settings.h"

namespace sg {

class JsonSettings final : public Settings {
public:
    explicit JsonSettings(Json values) : values_(std::move(values)) {}
    // Reads the defaults (none when the file is missing) and each existing override file in order; a broken file throws
    // SceneError naming it. Keys starting with "_" are comments.
    static JsonSettings load(const std::filesystem::path& defaults, const std::vector<std::filesystem::path>& overrides);
    // $XDG_CONFIG_HOME/spireguard/settings.json, else ~/.config/spireguard/settings.json.
    static std::filesystem::path player_file();

    std::string text(std::string_view key, std::string_view fallback = {}) const override;
    bool flag(std::string_view key, bool fallback = false) const override;

private:
    Json values_;
};

}  // namespace sg
