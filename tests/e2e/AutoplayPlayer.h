#pragma once
// A small scripted player on the real battle: it builds and upgrades between waves from a fixed
// plan and plays the first pass of 23 waves. Shared by the balance test and the test that keeps
// every frame of that game the same while the frame code gets faster, and by the benchmark of a
// whole headless battle.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

#include "economy/Money.h"
#include "engine/Engine.h"
#include "enemies/TowerHealth.h"
#include "game_registry.h"
#include "platform/store.h"

namespace sg::e2e {

struct AutoplayStep {
    const char* spot;    // a build spot under "Place"
    const char* button;  // a shop button to buy there, or nullptr to upgrade the tower standing there
};

// Cheap towers first on the spots that watch the most road, then upgrades and more towers.
inline const std::vector<AutoplayStep> kAutoplayPlan = {
    {"yol (184)", "Normal"}, {"yol (174)", "Normal"}, {"yol (173)", "Range"}, {"yol (178)", "Normal"},
    {"yol (184)", nullptr},  {"yol (176)", "Multi"},  {"yol (181)", "Range"}, {"yol (174)", nullptr},
    {"yol (179)", "Tesla"},  {"yol (173)", nullptr},  {"yol (182)", "Multi"}, {"yol (178)", nullptr},
    {"yol (175)", "Range"},  {"yol (176)", nullptr},  {"yol (184)", nullptr}, {"yol (180)", "Tesla"},
    {"yol (177)", "Multi"},  {"yol (174)", nullptr},  {"yol (181)", nullptr}, {"yol (179)", nullptr},
    {"yol (182)", nullptr},  {"yol (173)", nullptr},  {"yol (175)", nullptr}, {"yol (176)", nullptr},
    {"yol (183)", "Multi"},  {"yol (178)", nullptr},  {"yol (180)", nullptr}, {"yol (177)", nullptr},
};

struct AutoplayOutcome {
    int waves_cleared = 0;
    int home_health = 0;
    bool lost = false;
};

class AutoplayPlayer {
public:
    // `after_frame` sees every frame the game runs, the player's taps included.
    explicit AutoplayPlayer(Engine& engine, std::function<void()> after_frame = {})
        : engine_(engine), world_(engine.world()), after_frame_(std::move(after_frame)) {}

    AutoplayOutcome play(bool build) {
        AutoplayOutcome outcome;
        std::size_t next = 0;
        for (int wave = 1; wave <= 23; ++wave) {
            if (build) next = spend(next);
            tap("Canvas/StartBut");
            // until the start button is back (the wave is over) or the home tower has fallen
            for (int frame = 0; frame < 60 * 60 * 10; ++frame) {
                step();
                if (world_.time().speed() == 0 && world_.find("Canvas/GameOver")) {
                    outcome.lost = true;
                    break;
                }
                if (world_.find("Canvas/StartBut") && world_.find("AllEnemies")->child_count() == 0) break;
            }
            if (std::getenv("AUTOPLAY_VERBOSE"))
                std::cout << "wave " << wave << ": home " << world_.find_any("Finish")->get<TowerHealth>()->towerHealth
                          << ", gold " << money() << ", plan step " << next << "\n";
            if (outcome.lost) break;
            outcome.waves_cleared = wave;
        }
        outcome.home_health = world_.find_any("Finish")->get<TowerHealth>()->towerHealth;
        return outcome;
    }

private:
    void step() {
        engine_.frame();
        if (after_frame_) after_frame_();
    }
    void tap(const std::string& path) {
        Object* object = world_.find(path);
        if (!object) throw std::runtime_error("the autoplay player finds nothing shown at " + path);
        world_.tap(*object);
        step();
        step();
    }
    int money() const { return world_.find("GameManager/MoneyManager")->get<Money>()->money; }

    // Buys and upgrades in plan order while the gold lasts; returns where the plan stopped.
    std::size_t spend(std::size_t next) {
        static const std::map<std::string, int> prices{{"Normal", 500}, {"Range", 700}, {"Multi", 900}, {"Tesla", 1000}};
        for (; next < kAutoplayPlan.size(); ++next) {
            const AutoplayStep& step = kAutoplayPlan[next];
            int before = money();
            if (step.button) {
                if (before < prices.at(step.button)) break;
                // the properties panel slides over the left of the field: close it first, as a player would
                tap("Canvas/TowerProperties/Close");
                tap(std::string("Place/") + step.spot);
                tap(std::string("Canvas/ShopPanel/") + step.button);
            } else {
                tap(std::string("AllTowers/") + step.spot);
                tap("Canvas/ShopPanel/Upgrade");
            }
            if (money() == before) break;  // too dear for now (or at the last level): wait for more gold
        }
        return next;
    }

    Engine& engine_;
    World& world_;
    std::function<void()> after_frame_;
};

// A returning player's battle, the random source seeded with 7; its store in memory, or in an
// SQLite file at `save` when one is given.
inline AutoplayOutcome play_first_pass(bool build, const std::function<void(Engine&)>& after_frame = {},
                                       const std::filesystem::path& save = {}) {
    std::ostringstream messages;
    EngineOptions options;
    options.memory_store = save.empty();
    options.store_path = save;
    options.messages = &messages;
    options.seed = 7;
    Engine engine(options, register_game_components);
    engine.store().set_int("Tutorial", 1);  // straight into the battle
    engine.start(1);
    engine.frame();
    AutoplayPlayer player(engine, after_frame ? std::function<void()>([&] { after_frame(engine); }) : std::function<void()>{});
    return player.play(build);
}

}  // namespace sg::e2e
