// A small scripted player on the real battle: it builds and upgrades between waves from a fixed
// plan and plays the first pass of 23 waves; a player who builds nothing loses early. This is how
// the towers' starting stats were chosen (tools/make_scenes.py, TOWER_TUNING).
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "battle/EnemyNumber.h"
#include "economy/Money.h"
#include "engine/Engine.h"
#include "enemies/TowerHealth.h"
#include "platform/store.h"
#include "game_registry.h"

namespace sg::e2e {
namespace {

struct Step {
    const char* spot;    // a build spot under "Place"
    const char* button;  // a shop button to buy there, or nullptr to upgrade the tower standing there
};

// Cheap towers first on the spots that watch the most road, then upgrades and more towers.
const std::vector<Step> kPlan = {
    {"yol (184)", "Normal"}, {"yol (174)", "Normal"}, {"yol (173)", "Range"}, {"yol (178)", "Normal"},
    {"yol (184)", nullptr},  {"yol (176)", "Multi"},  {"yol (181)", "Range"}, {"yol (174)", nullptr},
    {"yol (179)", "Tesla"},  {"yol (173)", nullptr},  {"yol (182)", "Multi"}, {"yol (178)", nullptr},
    {"yol (175)", "Range"},  {"yol (176)", nullptr},  {"yol (184)", nullptr}, {"yol (180)", "Tesla"},
    {"yol (177)", "Multi"},  {"yol (174)", nullptr},  {"yol (181)", nullptr}, {"yol (179)", nullptr},
    {"yol (182)", nullptr},  {"yol (173)", nullptr},  {"yol (175)", nullptr}, {"yol (176)", nullptr},
    {"yol (183)", "Multi"},  {"yol (178)", nullptr},  {"yol (180)", nullptr}, {"yol (177)", nullptr},
};

struct Outcome {
    int waves_cleared = 0;
    int home_health = 0;
    bool lost = false;
};

class Player {
public:
    explicit Player(Engine& engine) : engine_(engine), world_(engine.world()) {}

    Outcome play(bool build) {
        Outcome outcome;
        std::size_t next = 0;
        for (int wave = 1; wave <= 23; ++wave) {
            if (build) next = spend(next);
            tap("Canvas/StartBut");
            // until the start button is back (the wave is over) or the home tower has fallen
            for (int frame = 0; frame < 60 * 60 * 10; ++frame) {
                engine_.frame();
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
    void tap(const std::string& path) {
        Object* object = world_.find(path);
        ASSERT_NE(object, nullptr) << path;
        world_.tap(*object);
        engine_.frame();
        engine_.frame();
    }
    int money() const { return world_.find("GameManager/MoneyManager")->get<Money>()->money; }

    // Buys and upgrades in plan order while the gold lasts; returns where the plan stopped.
    std::size_t spend(std::size_t next) {
        static const std::map<std::string, int> prices{{"Normal", 500}, {"Range", 700}, {"Multi", 900}, {"Tesla", 1000}};
        for (; next < kPlan.size(); ++next) {
            const Step& step = kPlan[next];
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
};

Outcome play_first_pass(bool build) {
    std::ostringstream messages;
    EngineOptions options;
    options.memory_store = true;
    options.messages = &messages;
    options.seed = 7;
    Engine engine(options, register_game_components);
    engine.store().set_int("Tutorial", 1);  // straight into the battle
    engine.start(1);
    engine.frame();
    Player player(engine);
    return player.play(build);
}

TEST(Autoplay, APlayerWhoBuildsSensiblyClearsTheFirstPassAndOneWhoBuildsNothingLoses) {
    Outcome built = play_first_pass(true);
    Outcome idle = play_first_pass(false);
    std::cout << "[ autoplay ] with towers: " << built.waves_cleared << " waves cleared, home tower at " << built.home_health
              << "\n[ autoplay ] no towers:   " << idle.waves_cleared << " waves cleared, home tower at " << idle.home_health << "\n";
    EXPECT_EQ(built.waves_cleared, 23);
    EXPECT_FALSE(built.lost);
    EXPECT_GT(built.home_health, 0);
    EXPECT_TRUE(idle.lost);
    EXPECT_LT(idle.waves_cleared, 23);
}

}  // namespace
}  // namespace sg::e2e
