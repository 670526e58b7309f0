// The wave spawner: the wave table, the scaling by repeat counters with its limits, the registry
// names and placement of the spawned enemies, and the tutorial wave.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "battle/EnemyNumber.h"
#include "battle/GameManager.h"
#include "enemies/EnemyHealth.h"
#include "enemies/Turner.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "tests/battle/EnemyTemplate.h"
#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();

// The enemy template: children "0" to "25" (the 23 looks hidden; the boss attachments 24 and 25
// one unit above the enemy), the hidden effects, the enemy's components, a body and a collider.

std::string spawner_scene() {
    return R"js({"objects": [
        {"name": "Prefabs", "active": false, "children": [)js" +
           enemy_template(/*children_at_height=*/true) + R"js(]},
        {"name": "AllEnemies"},
        {"name": "Canvas", "components": [{"Canvas": {}}], "children": [
            {"name": "WaveNumber", "components": [{"Label": {"text": "-"}}]}]},
        {"name": "GameManager", "components": [{"GameManager": {}}], "children": [
            {"name": "EnemyScript", "components": [{"EnemyNumber": {
                "enemPrefab": {"object": "Prefabs/Enemy"}, "allEnem": {"object": "AllEnemies"},
                "waveNummmm": {"object": "Canvas/WaveNumber"}}}]}]}
    ]})js";
}

// A battle with just the spawner, started from a stored wave number (or a fresh store).
struct SpawnerWorld {
    explicit SpawnerWorld(std::optional<int> stored) {
        tw.registry.add<EnemyNumber>();
        tw.registry.add<GameManager>();
        tw.registry.add<Turner>();
        tw.registry.add<EnemyHealth>();
        if (stored) tw.store.set_int("WaweNumber", *stored);
        tw.load(spawner_scene());
        tw.step();  // the spawner's first frame reads the wave number
    }
    EnemyNumber& spawner() { return *tw.object("GameManager/EnemyScript").get<EnemyNumber>(); }
    const std::string& label() { return tw.object("Canvas/WaveNumber").get<Label>()->text; }
    std::size_t enemies() { return tw.object("AllEnemies").child_count(); }
    Object* enemy(int i) { return tw.world->find_any("AllEnemies/Enemy(" + std::to_string(i) + ")"); }
    // The wave is over: every enemy gone by the end of the frame.
    void clear_wave() {
        for (Object* enemy : tw.object("AllEnemies").children()) tw.world->destroy(*enemy);
        tw.step();
    }
    TestWorld tw;
};

// Every enemy of the wave carries the registry name, stands in line on the path and has the wave's
// values; exactly its kind's look is shown.
void expect_wave_enemies(SpawnerWorld& w, int count, float health, int gold, float speed, int look) {
    EnemyNumber& spawner = w.spawner();
    ASSERT_EQ(w.enemies(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE("enemy " + std::to_string(i));
        Object* enemy = w.enemy(i);
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(spawner.target[static_cast<std::size_t>(i)], enemy);
        EXPECT_EQ(enemy->tag(), "Enemy");
        EXPECT_NEAR(enemy->position().x, 1.52f, 1e-4f);
        EXPECT_NEAR(enemy->position().y, 0.0f, 1e-4f);
        EXPECT_NEAR(enemy->position().z, 101.6f - static_cast<float>(i), 1e-4f);
        EXPECT_FLOAT_EQ(enemy->get<EnemyHealth>()->LevelOneEnemyHealth, health);
        EXPECT_EQ(enemy->get<EnemyHealth>()->enemyGold, gold);
        EXPECT_FLOAT_EQ(enemy->get<Turner>()->speed, speed);
        for (int child = 0; child <= 22; ++child)
            EXPECT_EQ(enemy->child(static_cast<std::size_t>(child))->active_self(), child == look) << "look " << child;
    }
}

struct WaveCase {
    std::optional<int> stored;  // none: a fresh store
    int enemies;
    int health;
    int gold;
    float speed;
    int look;
    const char* label;
    int wave_after;
    float lift_low;  // 0: no boss lift, the attachments stay where the template has them
    float lift_high;
};

TEST(WaveTable, TheStoredWaveNumberPicksTheRowTheLookTheLabelAndTheBossLift) {
    const WaveCase cases[] = {
        {std::nullopt, 2, 30, 50, 1.0f, 1, "1", 1, 0, 0},
        {1, 2, 30, 50, 1.0f, 1, "1", 1, 0, 0},
        {7, 20, 40, 50, 1.2f, 7, "7", 7, 0, 0},
        {22, 5, 400, 125, 1.5f, 22, "22", 22, 0, 0},
        {23, 1, 7000, 700, 2.0f, 0, "23", 0, 3.8f, 4.46f},
        {5, 1, 500, 300, 1.0f, 5, "5", 5, 1.5f, 2.16f},
        {12, 1, 1300, 300, 1.0f, 12, "12", 12, 1.8f, 2.46f},
        {18, 1, 5000, 500, 1.5f, 18, "18", 18, 3.8f, 4.46f},
        // past the cycle the kind decides, unscaled in a fresh scene, and the number comes back into it
        {24, 2, 30, 50, 1.0f, 1, "24", 1, 0, 0},
        {46, 1, 7000, 700, 2.0f, 0, "46", 0, 3.8f, 4.46f},
        {35, 1, 1300, 300, 1.0f, 12, "35", 12, 1.8f, 2.46f},
    };
    for (const WaveCase& c : cases) {
        SCOPED_TRACE("stored wave " + (c.stored ? std::to_string(*c.stored) : std::string("none")));
        SpawnerWorld w(c.stored);
        EnemyNumber& spawner = w.spawner();
        EXPECT_EQ(w.label(), c.stored ? std::to_string(*c.stored) : "1") << "before the first start: the stored wave";
        spawner.CreateEnemy();
        EXPECT_EQ(spawner.enemNum, c.enemies);
        EXPECT_EQ(spawner.healthScore, c.health);
        EXPECT_EQ(spawner.enemGold, c.gold);
        EXPECT_FLOAT_EQ(spawner.speed, c.speed);
        EXPECT_EQ(spawner.waweNum, c.wave_after);
        EXPECT_EQ(w.label(), c.label);
        expect_wave_enemies(w, c.enemies, static_cast<float>(c.health), c.gold, c.speed, c.look);
        for (int i = 0; i < c.enemies; ++i) {
            Object* enemy = w.enemy(i);
            ASSERT_NE(enemy, nullptr);
            const vec3 at = enemy->position();
            const vec3 low = enemy->child(24)->position();
            const vec3 high = enemy->child(25)->position();
            if (c.lift_low == 0) {
                EXPECT_NEAR(glm::distance(low, at + vec3(0, 1, 0)), 0, 1e-4f);
                EXPECT_NEAR(glm::distance(high, at + vec3(0, 1, 0)), 0, 1e-4f);
            } else {
                EXPECT_NEAR(glm::distance(low, vec3(at.x, c.lift_low, at.z)), 0, 1e-4f);
                EXPECT_NEAR(glm::distance(high, vec3(at.x - 0.3f, c.lift_high, at.z)), 0, 1e-4f);
            }
        }
    }
}

TEST(WaveTable, AWaveNumberThatMatchesNoRowSpawnsNothingAndChangesNoField) {
    // kinds 5 and 18 past the first cycle, and negative numbers, whose kind keeps the sign
    for (int stored : {28, 41, -1, -5, -18, -23 * 3 - 4}) {
        SCOPED_TRACE("stored wave " + std::to_string(stored));
        SpawnerWorld w(stored);
        EnemyNumber& spawner = w.spawner();
        spawner.CreateEnemy();
        EXPECT_EQ(w.enemies(), 0u);
        EXPECT_EQ(spawner.enemNum, 0);
        EXPECT_EQ(spawner.healthScore, 0);
        EXPECT_EQ(spawner.enemGold, 0);
        EXPECT_FLOAT_EQ(spawner.speed, 0);
        EXPECT_EQ(spawner.waweNum, stored);
        EXPECT_EQ(spawner.x, std::vector<int>(25, -1));
        EXPECT_EQ(w.label(), std::to_string(stored)) << "the stored number, as it was before the start";
    }

    SpawnerWorld w(1);
    EnemyNumber& spawner = w.spawner();
    spawner.CreateEnemy();
    w.clear_wave();
    spawner.waweNum = 28;
    spawner.CreateEnemy();
    EXPECT_EQ(spawner.enemNum, 2) << "the earlier wave's values stay";
    EXPECT_EQ(spawner.healthScore, 30);
    EXPECT_EQ(spawner.waweNum, 28);
    EXPECT_EQ(w.label(), "1");
    EXPECT_EQ(w.enemies(), 0u);
}

struct PassCase {
    const char* label;
    int enemies;
    int health;
    int gold;
    float speed;
};

TEST(WaveScaling, TheSecondPassScalesByTheKindsSeenBeforeAndIsCappedAtTheRegistrySize) {
    SpawnerWorld w(std::nullopt);
    EnemyNumber& spawner = w.spawner();
    // the first pass, as the start button plays it: the stored wave first, then one more each time
    for (int wave = 1; wave <= 23; ++wave) {
        if (wave > 1) ++spawner.waweNum;
        spawner.CreateEnemy();
        ASSERT_EQ(w.label(), std::to_string(wave));
        w.clear_wave();
    }
    EXPECT_EQ(spawner.waweNum, 0);
    EXPECT_EQ(spawner.x[0], 0);
    EXPECT_EQ(spawner.x[22], 0);
    EXPECT_EQ(spawner.x[23], -1) << "entries 23 and 24 are never counted";

    const PassCase second_pass[] = {
        {"1", 2, 30, 50, 1.0f},        // no kind has been seen twice yet
        {"2", 6, 70, 100, 2.0f},       // kind 1 now has: double
        {"3", 20, 160, 200, 3.0f},     // kinds 1 and 2: four times
        {"4", 56, 360, 400, 4.0f},
        {"5", 16, 8000, 4800, 5.0f},   // the boss, sixteen times
        {"6", 100, 1280, 1600, 6.3f},  // 15 x 32 = 480 enemies would not fit the registry
    };
    for (const PassCase& c : second_pass) {
        SCOPED_TRACE(std::string("second pass, wave ") + c.label);
        int told_enemies = 0, told_health = 0;
        ASSERT_TRUE(spawner.upcoming(spawner.waweNum + 1, told_enemies, told_health));
        EXPECT_EQ(told_enemies, c.enemies) << "what the next start was said to bring";
        EXPECT_EQ(told_health, c.health);
        ++spawner.waweNum;
        spawner.CreateEnemy();
        EXPECT_EQ(w.label(), c.label);
        EXPECT_EQ(spawner.enemNum, c.enemies);
        EXPECT_EQ(spawner.healthScore, c.health);
        EXPECT_EQ(spawner.enemGold, c.gold);
        EXPECT_FLOAT_EQ(spawner.speed, c.speed);
        const int look = std::stoi(c.label);
        expect_wave_enemies(w, c.enemies, static_cast<float>(c.health), c.gold, c.speed, look);
        w.clear_wave();
    }
    EXPECT_EQ(spawner.x[5], 1);
}

TEST(WaveScaling, ValuesPastTheIntRangeStayAtItsEdgeAndTheCountersStopThere) {
    SpawnerWorld w(23);
    EnemyNumber& spawner = w.spawner();
    for (int i = 0; i < 23; ++i) spawner.x[static_cast<std::size_t>(i)] = 4;
    spawner.x[22] = kIntMax;  // "4 or more": the fastest growth
    spawner.CreateEnemy();
    EXPECT_EQ(spawner.enemNum, EnemyNumber::kRegistrySize);
    EXPECT_EQ(spawner.healthScore, kIntMax);
    EXPECT_EQ(spawner.enemGold, kIntMax);
    EXPECT_FLOAT_EQ(spawner.speed, 2.0f + 23 * 3.5f);
    EXPECT_EQ(spawner.x[22], kIntMax);
    expect_wave_enemies(w, EnemyNumber::kRegistrySize, static_cast<float>(kIntMax), kIntMax, spawner.speed, 0);
    EXPECT_EQ(w.enemy(EnemyNumber::kRegistrySize), nullptr);
}

TEST(TutorialWave, SpawnsSixEnemiesInTheTutorialLookAndLeavesTheWaveAlone) {
    SpawnerWorld w(7);
    EnemyNumber& spawner = w.spawner();
    spawner.Tutorial();
    EXPECT_EQ(spawner.enemNum, 6);
    EXPECT_EQ(spawner.healthScore, 60);
    EXPECT_EQ(spawner.enemGold, 100);
    EXPECT_FLOAT_EQ(spawner.speed, 1.0f);
    EXPECT_TRUE(spawner.tutorial);
    EXPECT_EQ(spawner.waweNum, 7);
    EXPECT_EQ(w.label(), "7") << "the stored wave, as before the tutorial's own wave";
    EXPECT_EQ(spawner.x, std::vector<int>(25, -1));
    expect_wave_enemies(w, 6, 60, 100, 1.0f, 22);
    EXPECT_NEAR(w.enemy(0)->child(24)->position().y, 1.0f, 1e-4f) << "no boss lift";

    // and the next ordinary wave is still the stored one, unscaled
    w.clear_wave();
    spawner.CreateEnemy();
    EXPECT_EQ(spawner.enemNum, 20);
    EXPECT_EQ(w.label(), "7");
}

TEST(EnemyRegistry, NamesAreEnemyAndTheDecimalIndexInBrackets) {
    const std::pair<int, const char*> cases[] = {
        {0, "Enemy(0)"},
        {9, "Enemy(9)"},
        {99, "Enemy(99)"},
        {-1, "Enemy(-1)"},
        {kIntMax, "Enemy(2147483647)"},
        {std::numeric_limits<int>::min(), "Enemy(-2147483648)"},
    };
    for (const auto& [index, expected] : cases) {
        char buffer[24];
        EXPECT_EQ(EnemyNumber::enemy_name(index, buffer), expected);
    }
}

TEST(EnemyRegistry, ALaterSmallerWaveTakesTheFirstSlotsAndTheSpawnerFindsTheController) {
    SpawnerWorld w(7);
    EnemyNumber& spawner = w.spawner();
    EXPECT_EQ(spawner.GM.get(), w.tw.object("GameManager").get<GameManager>());
    spawner.CreateEnemy();
    w.clear_wave();
    spawner.waweNum = 2;
    spawner.CreateEnemy();
    EXPECT_EQ(spawner.enemNum, 3);
    expect_wave_enemies(w, 3, 35, 50, 1.0f, 2);
    EXPECT_EQ(spawner.target.size(), static_cast<std::size_t>(EnemyNumber::kRegistrySize));
}

// The towers read the registry through the spawner every frame instead of finding each name; what
// they get must be what the find would give after every kind of change, including the finds that
// give nothing (an enemy gone or hidden) and one that gives another object of the same name.
TEST(EnemyRegistry, TheSpawnersFindOfAnEnemyIsAlwaysTheFindOfItsName) {
    SpawnerWorld w(2);  // three enemies
    EnemyNumber& spawner = w.spawner();
    spawner.CreateEnemy();
    auto expect_same_as_find = [&](const char* after) {
        for (int i = 0; i < 5; ++i) {
            char name[24];
            EXPECT_EQ(spawner.find_enemy(i), w.tw.world->find(EnemyNumber::enemy_name(i, name))) << after << ", enemy " << i;
        }
    };
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"the spawn", [] {}},
        {"enemy 1 hidden", [&] { w.enemy(1)->set_active(false); }},
        {"enemy 1 shown again", [&] { w.enemy(1)->set_active(true); }},
        {"enemy 0 asked to go (still there this frame)", [&] { w.tw.world->destroy(*w.enemy(0)); }},
        {"the end of that frame", [&] { w.tw.step(); }},
        {"an object named as enemy 0 made", [&] { w.tw.world->create("Enemy(0)"); }},
        {"enemy 2 renamed", [&] { w.enemy(2)->set_name("Enemy(4)"); }},
        {"the enemies' parent hidden", [&] { w.tw.object("AllEnemies").set_active(false); }},
        {"the enemies' parent shown", [&] { w.tw.object("AllEnemies").set_active(true); }},
        {"enemy 1 moved under a hidden parent", [&] { w.enemy(1)->set_parent(&w.tw.object("Prefabs")); }},
    };
    for (const auto& [after, change] : changes) {
        change();
        expect_same_as_find(after);
    }
}

// The places the towers measure to are kept between frames; after any change they must be what
// the finds and the enemies' placements give now, to the bit.
TEST(EnemyRegistry, TheKeptPlacesAreWhereTheFoundEnemiesStandNow) {
    SpawnerWorld w(2);  // three enemies
    EnemyNumber& spawner = w.spawner();
    spawner.CreateEnemy();
    constexpr int kCount = 5;
    auto expect_places_now = [&](const char* after) {
        const EnemyNumber::Places& places = spawner.places(kCount);
        for (int i = 0; i < kCount; ++i) {
            const auto at = static_cast<std::size_t>(i);
            Object* enemy = spawner.find_enemy(i);
            EXPECT_EQ(places.enemy[at], enemy) << after << ", enemy " << i;
            if (!enemy) continue;
            const vec3 p = enemy->position();
            EXPECT_TRUE(same_bits(vec3(places.x[at], places.y[at], places.z[at]), p)) << after << ", enemy " << i;
        }
    };
    Object* loose = nullptr;
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"the spawn", [] {}},
        {"nothing", [] {}},
        {"enemy 1 walked", [&] { w.enemy(1)->translate({0.25f, 0, -1}); }},
        {"enemy 1 set where it stands", [&] { w.enemy(1)->set_position(w.enemy(1)->position()); }},
        {"the enemies' parent moved", [&] { w.tw.object("AllEnemies").set_local_position({3, 0, 7}); }},
        {"the enemies' parent turned", [&] { w.tw.object("AllEnemies").set_local_rotation(euler(0, 30, 0)); }},
        {"enemy 2 walked twice before a read", [&] {
             w.enemy(2)->translate({1, 0, 0});
             w.enemy(2)->translate({0, 0, 1});
         }},
        {"enemy 1 hidden", [&] { w.enemy(1)->set_active(false); }},
        {"enemy 0 renamed away", [&] { w.enemy(0)->set_name("Gone"); }},
        {"a root named as enemy 0", [&] { loose = w.tw.world->create("Enemy(0)"); }},
        {"that root moved", [&] { loose->set_local_position({9, 9, 9}); }},
        {"that root moved again", [&] { loose->set_local_position({9, 8, 9}); }},
        {"enemy 2 moved under the root", [&] { w.enemy(2)->set_parent(loose); }},
        {"the root moved with enemy 2 under it", [&] { loose->set_local_position({1, 1, 1}); }},
        {"enemy 1 shown again", [&] { w.tw.world->find_any("AllEnemies/Enemy(1)")->set_active(true); }},
        {"enemy 1 walked", [&] { w.enemy(1)->translate({0, 0, 2}); }},
    };
    for (const auto& [after, change] : changes) {
        change();
        expect_places_now(after);
    }
}

}  // namespace
}  // namespace sg::testing
