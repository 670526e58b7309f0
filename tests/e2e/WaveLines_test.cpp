// What the real battle tells the player of the waves: the wave label and the next-wave line say
// which wave is stored and what the next start will spawn, also on the later, harder passes.
#include <gtest/gtest.h>

#include <string>

#include "battle/EnemyNumber.h"
#include "platform/ui.h"
#include "tests/e2e/InProcessBattle.h"

namespace sg::e2e {
namespace {

struct WaveBattle : InProcessBattle {
    WaveBattle(const fs::path& save, int stored_wave) : InProcessBattle(save, Player::returning, 2, stored_wave) {}
    EnemyNumber& spawner() { return *world().find("GameManager/EnemyScript")->get<EnemyNumber>(); }
    std::string text(const char* path) { return world().find(path)->get<Label>()->text; }
    void end_wave() {
        for (Object* enemy : world().find("AllEnemies")->children()) world().destroy(*enemy);
        run_seconds(0.2f);
    }
};

TEST(WaveLines, BeforeTheFirstStartTheLabelShowsTheStoredWave) {
    SaveFolder folder("label");
    WaveBattle battle(folder.save(), 7);
    battle.run_seconds(0.2f);
    EXPECT_EQ(battle.text("Canvas/WaveText/Number"), "7");
    EXPECT_EQ(battle.text("Canvas/NextWave"), "Next: 20 enemies, 40 health");
}

// A scene that has played the whole first pass: wave 24 brings kind 1 for the second time, so
// from then on every wave is doubled, and the line says so before the start.
TEST(WaveLines, OnTheSecondPassTheNextWaveLineTellsWhatTheStartWillSpawn) {
    SaveFolder folder("second-pass");
    WaveBattle battle(folder.save(), 24);
    for (int kind = 0; kind < 23; ++kind) battle.spawner().x[static_cast<std::size_t>(kind)] = 0;
    battle.tap("Canvas/StartBut");
    ASSERT_EQ(battle.spawner().enemNum, 2) << "wave 24 itself plays unscaled";
    battle.end_wave();
    ASSERT_TRUE(battle.shown("Canvas/StartBut"));

    EXPECT_EQ(battle.text("Canvas/NextWave"), "Next: 6 enemies, 70 health");
    battle.tap("Canvas/StartBut");
    EXPECT_EQ(battle.spawner().enemNum, 6);
    EXPECT_EQ(battle.spawner().healthScore, 70);
}

}  // namespace
}  // namespace sg::e2e
