#pragma once
// The real battle scene run inside the test, with its save in a scratch folder, for end-to-end
// runs that reach into the scene (dropping an item where a test wants it, reading a component)
// while tapping what a player would tap.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "engine/Engine.h"
#include "game_registry.h"
#include "platform/store.h"

namespace sg::e2e {

namespace fs = std::filesystem;

struct SaveFolder {
    explicit SaveFolder(const std::string& label)
        : dir(fs::temp_directory_path() / ("spireguard-" + label + "-" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~SaveFolder() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    fs::path save() const { return dir / "save.sqlite"; }
    fs::path dir;
};

struct InProcessBattle {
    enum class Player { new_one, returning };  // a returning player has been through the tutorial

    // `stored_wave`: the wave number the save holds, 0 for none.
    InProcessBattle(const fs::path& save, Player player, std::uint64_t seed, int stored_wave = 0) {
        options.store_path = save;
        options.messages = &messages;
        options.seed = seed;
        engine = std::make_unique<Engine>(options, register_game_components);
        if (player == Player::returning) engine->store().set_int("Tutorial", 1);
        if (stored_wave != 0) engine->store().set_int("WaweNumber", stored_wave);
        engine->start(1);
        engine->frame();
    }
    World& world() { return engine->world(); }
    void run_seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine->frame();
    }
    // A player's tap on what is shown there, and the moment before the next one.
    void tap(const std::string& path) {
        Object* target = world().find(path);
        ASSERT_NE(target, nullptr) << path << " is shown";
        tap(*target);
    }
    void tap(Object& target) {
        world().tap(target);
        run_seconds(0.3f);
    }
    bool shown(const std::string& path) { return world().find(path) != nullptr; }

    std::ostringstream messages;
    EngineOptions options;
    std::unique_ptr<Engine> engine;
};

}  // namespace sg::e2e
