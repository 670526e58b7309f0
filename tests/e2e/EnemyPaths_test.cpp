// Enemies on the real battle path: at the speeds of the first pass they walk exactly the path they
// always walked, and however long a frame and however fast the wave, every enemy turns at every
// corner and reaches the home tower, so every wave ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "battle/EnemyNumber.h"
#include "enemies/TowerHealth.h"
#include "enemies/Turner.h"
#include "tests/e2e/InProcessBattle.h"

namespace sg::e2e {
namespace {

// Plenty of arrivals before the home tower falls: these runs watch the walk, not the game over.
constexpr int kSturdyTower = 1000000;

// A returning player's battle about to start `wave`, with a home tower that outlasts it.
struct PathBattle : InProcessBattle {
    PathBattle(const fs::path& save, int wave) : InProcessBattle(save, Player::returning, 3) {
        spawner().waweNum = wave;
        world().find("Finish")->get<TowerHealth>()->towerHealth = kSturdyTower;
    }
    EnemyNumber& spawner() { return *world().find("GameManager/EnemyScript")->get<EnemyNumber>(); }
    Object* enemy(int i) { return world().find("AllEnemies/Enemy(" + std::to_string(i) + ")"); }
};

// ---- The path at the first pass's speeds ------------------------------------------------------

// One line per sample: the frame since the wave start, the heading, and the exact position.
std::string sample(long frame, const Turner& turner, const vec3& at) {
    char line[160];
    std::snprintf(line, sizeof line, "%ld %s %a %a %a\n", frame, turner.way.c_str(), static_cast<double>(at.x),
                  static_cast<double>(at.y), static_cast<double>(at.z));
    return line;
}

// The lead enemy's walk from the wave start to its arrival: every 15th frame and every frame in
// which its heading changed.
std::string walk_of_lead_enemy(int wave, float game_speed) {
    SaveFolder folder("paths");
    PathBattle battle(folder.save(), wave);
    battle.world().tap(*battle.world().find("Canvas/StartBut"));
    battle.world().time().set_speed(game_speed);
    std::string walk;
    std::string last_way;
    for (long frame = 0; frame < 60L * 200; ++frame) {
        battle.engine->frame();
        Object* lead = battle.enemy(0);
        if (!lead) break;
        const Turner& turner = *lead->get<Turner>();
        if (frame % 15 == 0 || turner.way != last_way) walk += sample(frame, turner, lead->position());
        last_way = turner.way;
    }
    return walk;
}

std::string recorded_path(const std::string& name) { return std::string(SPIREGUARD_TEST_DATA) + "/paths/" + name; }

// The recordings were made with the game as it was before long steps learnt to stop at the markers;
// SPIREGUARD_RECORD_PATHS=1 writes them again.
TEST(EnemyPaths, AtTheFirstPassesSpeedsEveryEnemyWalksTheRecordedPathToTheFrame) {
    struct Case {
        int wave;
        float game_speed;
        const char* recording;
    };
    for (Case c : {Case{1, 1, "wave1-speed1.txt"}, Case{23, 1, "wave23-speed1.txt"}, Case{8, 3, "wave8-speed3.txt"}}) {
        SCOPED_TRACE(c.recording);
        std::string walk = walk_of_lead_enemy(c.wave, c.game_speed);
        ASSERT_NE(walk.find(" left "), std::string::npos) << "the lead enemy came round to the last leg";
        if (std::getenv("SPIREGUARD_RECORD_PATHS")) {
            std::ofstream(recorded_path(c.recording)) << walk;
            continue;
        }
        std::ifstream file(recorded_path(c.recording));
        ASSERT_TRUE(file) << recorded_path(c.recording);
        std::stringstream recorded;
        recorded << file.rdbuf();
        EXPECT_EQ(walk, recorded.str());
    }
}

// ---- Fast waves --------------------------------------------------------------------------------

// The repeat counters as they stand when `wave` starts after waves 1 to `wave` - 1 were played in
// one scene: the scaling of the later passes.
void play_earlier_waves(EnemyNumber& spawner, int wave) {
    for (int played = 1; played < wave; ++played) {
        int enemies = 0, health = 0;
        if (!EnemyNumber::table_row(played, enemies, health)) continue;
        int kind = played % 23;
        int counter = kind == 0 ? 22 : kind - 1;
        ++spawner.x[static_cast<std::size_t>(counter)];
    }
}

TEST(EnemyPaths, EveryWaveEndsHoweverLongTheFrameAndHoweverFastTheWave) {
    struct Case {
        int wave;
        float frame_time;
        float slowest_expected;  // the wave's walking speed is at least this
    };
    // the second pass at 60 frames a second and at the longest frame the desktop lets through, a
    // third pass, and a wave late enough that every counter has reached its top
    const Case cases[] = {{36, 1.0f / 60, 10}, {47, 1.0f / 60, 20}, {26, 0.1f, 2}, {47, 0.1f, 20}, {60, 0.1f, 25}, {140, 0.1f, 70}};
    for (Case c : cases) {
        SCOPED_TRACE("wave " + std::to_string(c.wave) + " at frames of " + std::to_string(c.frame_time) + " s");
        SaveFolder folder("fast");
        PathBattle battle(folder.save(), c.wave);
        play_earlier_waves(battle.spawner(), c.wave);
        World& world = battle.world();
        world.tap(*world.find("Canvas/StartBut"));
        battle.engine->frame(c.frame_time);
        world.time().set_speed(3);
        const int enemies = battle.spawner().enemNum;
        ASSERT_GT(enemies, 0);
        EXPECT_GE(battle.spawner().speed, c.slowest_expected);
        ASSERT_FALSE(world.find("Canvas/StartBut")) << "the wave runs";

        for (int frame = 0; frame < 3000 && !world.find("Canvas/StartBut"); ++frame) battle.engine->frame(c.frame_time);
        EXPECT_TRUE(world.find("Canvas/StartBut")) << "the wave ended";
        EXPECT_EQ(world.find("AllEnemies")->child_count(), 0u) << "no enemy walks on somewhere";
        EXPECT_EQ(world.find("Finish")->get<TowerHealth>()->towerHealth, kSturdyTower - 10 * enemies)
            << "every enemy of the wave reached the home tower";
    }
}

}  // namespace
}  // namespace sg::e2e
