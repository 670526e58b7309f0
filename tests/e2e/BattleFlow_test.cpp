// A battle played through the headless runner: waves walk the path into the home tower, the wave
// number moves on, ten arrivals end the battle, the restart clears the battle's progress, and the
// menu's play button loads the battle behind a moving bar.
#include "tests/e2e/RunGame.h"

namespace sg::e2e {
namespace {

using Value = std::variant<int, std::string>;

// Adds nothing to GameRun; the name only groups the tests. Each test prepares a save where it
// needs one, runs the game with a script of timed lines, then reads the dumps the script asked for
// and the save the game left. A dump exists only if the script names it, so run() is asserted
// before any file is read.
class BattleFlow : public GameRun {};

TEST_F(BattleFlow, FromASaveWithoutProgressTheFirstWaveWalksIntoTheHomeTowerAndTheNextWaveNumberIsStored) {
    // The press comes at 0.5 s, the first dump at 5 s while both enemies are still on the path,
    // and the last at 100 s, when both have arrived. A slower walk or a longer path needs later
    // times here.
    ASSERT_EQ(run("--scene 1 --seconds 100", "0.5 press Canvas/StartBut\n5 dump during.json\n100 dump after.json\n"), 0) << errors;
    Dump during = dump("during.json");
    EXPECT_FALSE(during.shown("Canvas/StartBut")) << "hidden while the wave runs";
    EXPECT_TRUE(during.shown("AllEnemies/Enemy(0)"));
    EXPECT_TRUE(during.shown("AllEnemies/Enemy(1)"));
    EXPECT_EQ(during.field("Canvas/WaveText/Number", "Label", "text"), "1");

    Dump after = dump("after.json");
    EXPECT_TRUE(after.shown("Canvas/StartBut")) << "back once both enemies are gone";
    EXPECT_EQ(after.object("AllEnemies/Enemy(0)"), nullptr);
    EXPECT_EQ(after.field("Finish", "TowerHealth", "towerHealth"), 80) << "two arrivals cost 20";
    auto saved = save();
    // The values are wrapped because a stored entry is a variant, so the type must match as well
    // as the number. A missing key reads as a default Value, the int 0, and fails the comparison
    // instead of throwing.
    EXPECT_EQ(saved["WaweNumber"], Value(2));
    EXPECT_EQ(saved["TowerHealth"], Value(80));
}

TEST_F(BattleFlow, AStoredWaveNumberIsPlayedAndTheOneAfterItStored) {
    prepare_save([](Store& store) {
        store.set_int("WaweNumber", 7);
        // An arrival costs 10, so twenty take 200 of the 300 and leave 100. From the usual 100 the
        // tenth arrival would end the battle before the wave is over.
        store.set_int("TowerHealth", 300);  // twenty arrivals leave it standing
    });
    ASSERT_EQ(run("--scene 1 --seconds 130", "0.5 press Canvas/StartBut\n2 dump during.json\n"), 0) << errors;
    Dump during = dump("during.json");
    EXPECT_EQ(during.field("Canvas/WaveText/Number", "Label", "text"), "7");
    // Wave 7 brings 20 enemies, against the two of wave 1, so the count shows that the stored
    // number chose the wave and not just the caption.
    EXPECT_EQ(during.field("GameManager/EnemyScript", "EnemyNumber", "enemNum"), 20);
    EXPECT_EQ(save()["WaweNumber"], Value(8));
}

TEST_F(BattleFlow, TenArrivalsEndTheBattleAndTheRestartClearsExactlyTheBattlesProgress) {
    // One entry of each sort that a battle leaves: progress, money, bar slots, and the state,
    // kind, level and items of spots. Two spots are used so that clearing only one of them would
    // be caught.
    prepare_save([](Store& store) {
        store.set_int("WaweNumber", 7);
        store.set_int("Money", 1234);
        store.set_int("Tutorial", 1);
        store.set_string("Slot0", "ad(Clone)");
        store.set_string("Slot4", "slowOP(Clone)");
        store.set_int("availableyol (184)", 0);  // free spots, so no tower stops the wave
        store.set_int("TowerTypeyol (184)", 2);
        store.set_int("Levelyol (184)", 3);
        store.set_string("Item0yol (184)", "ad+crit");
        store.set_string("Item2yol (184)", "poison");
        store.set_int("availableyol (171)", 0);
        store.set_int("Levelyol (171)", 2);
    });
    // The wave needs almost two minutes for its tenth arrival, hence the dump at 120 s. The menu
    // is read two seconds after the restart, to give the scene time to change.
    ASSERT_EQ(run("--scene 1 --seconds 125", "0.5 press Canvas/StartBut\n120 dump over.json\n121 press Canvas/GameOver/Restart\n123 dump menu.json\n"), 0)
        << errors;
    Dump over = dump("over.json");
    EXPECT_EQ(over.json["speed"], 0) << "the battle is frozen";
    EXPECT_TRUE(over.shown("Canvas/GameOver"));
    EXPECT_EQ(over.field("Finish", "TowerHealth", "towerHealth"), 0);
    // Enemies are numbered from 0, so Enemy(10) is the eleventh. The ten before it took 10 health
    // each, which brings the home tower from 100 to 0.
    EXPECT_TRUE(over.shown("AllEnemies/Enemy(10)")) << "the rest of the wave stands still";

    Dump menu = dump("menu.json");
    EXPECT_EQ(menu.json["scene"], 0);
    // The game over set the speed to 0, and the menu must not inherit that.
    EXPECT_EQ(menu.json["speed"], 1);
    auto saved = save();
    // the restart keeps the tutorial flag alone: each spot's kind and level go with its tower
    std::map<std::string, Value> expected{{"Tutorial", 1}};
    // The whole map is compared, so a leftover key fails the test just as a lost tutorial flag
    // does. A new entry that should survive a restart has to be added to the expected map.
    EXPECT_EQ(saved, expected);
}

// The boss is the wave's last enemy, so its arrival shows the start button in the frame of the game
// over, and the wallet, the bar's slots, the tower and the wave watcher all save in the restart's
// frame: none of it may come back after the restart.
TEST_F(BattleFlow, ARestartAfterTheLastEnemyOfTheWaveArrivesLeavesTheSaveCleanAndTheNextBattleFresh) {
    prepare_save([](Store& store) {
        store.set_int("WaweNumber", 23);
        // With 10 health left a single arrival ends the battle.
        store.set_int("TowerHealth", 10);
        store.set_int("Money", 9000);
        store.set_string("Slot0", "ad(Clone)");
        // Here the spot is stored as taken (1), unlike the free spots (0) of the test above, so a
        // tower stands there and has something to save.
        store.set_int("availableyol (171)", 1);
        store.set_int("TowerTypeyol (171)", 3);
        store.set_int("Levelyol (171)", 2);
        store.set_string("Item0yol (171)", "ad");
    });
    ASSERT_EQ(run("--scene 1 --seconds 57",
                  "0.5 press Canvas/StartBut\n55 dump over.json\n55.5 press Canvas/GameOver/Restart\n57 dump menu.json\n"),
              0)
        << errors;
    Dump over = dump("over.json");
    ASSERT_TRUE(over.shown("Canvas/GameOver")) << "the boss has arrived";
    // Both objects must be shown in the same dump; without the start button this would only repeat
    // the case of a battle lost in mid-wave.
    EXPECT_TRUE(over.shown("Canvas/StartBut")) << "the wave is over, so the savers are at work";
    EXPECT_EQ(dump("menu.json").json["scene"], 0);
    EXPECT_EQ(save(), (std::map<std::string, Value>{{"Tutorial", 1}}));

    // This second run starts from the menu on the save the first run left behind, so anything
    // written after the clearing would turn up in the new battle.
    ASSERT_EQ(run("--scene 0 --seconds 3", "0.5 press Canvas/Main Screen/Play\n3 dump battle.json\n"), 0) << errors;
    Dump battle = dump("battle.json");
    ASSERT_EQ(battle.json["scene"], 1);
    // These are the starting values of a battle without progress. Had the old save survived, they
    // would be wave 23 or later, 9000 gold and a different health.
    EXPECT_EQ(battle.field("GameManager/EnemyScript", "EnemyNumber", "waweNum"), 1);
    EXPECT_EQ(battle.field("GameManager/MoneyManager", "Money", "money"), 3500);
    EXPECT_EQ(battle.field("Finish", "TowerHealth", "towerHealth"), 100);
    EXPECT_EQ(battle.object("AllTowers/yol (171)"), nullptr);
    EXPECT_EQ(battle.object("Canvas/Slot/Slot0/ad(Clone)"), nullptr);
}

TEST_F(BattleFlow, UnderTheGameOverPanelTheSpeedAndPauseControlsLeaveTheBattleFrozen) {
    prepare_save([](Store& store) { store.set_int("TowerHealth", 10); });  // the first arrival ends it
    // The controls that could set the speed are tried one after another once the battle is over.
    // Two dumps three seconds apart then show whether the clock has started again, at once or
    // later.
    ASSERT_EQ(run("--scene 1 --seconds 97",
                  "0.5 press Canvas/StartBut\n"
                  "90 dump over.json\n"
                  "90.5 press Canvas/SpeedBut\n"
                  "91 press Canvas/PauseBut\n"
                  "91.5 call GameManager GameManager.Cancel\n"  // the pause menu's resume
                  "92 press Canvas/SpeedBut\n"
                  "93 dump pressed.json\n"
                  "96 dump later.json\n"),
              0)
        << errors;
    Dump over = dump("over.json");
    ASSERT_TRUE(over.shown("Canvas/GameOver"));
    // Checked first, because the comparisons below mean nothing unless the battle was already
    // frozen before the presses.
    ASSERT_EQ(over.json["speed"], 0);
    for (const char* name : {"pressed.json", "later.json"}) {
        SCOPED_TRACE(name);
        Dump d = dump(name);
        EXPECT_EQ(d.json["speed"], 0);
        // Speed 0 alone would miss a control that let the game run for a moment and then froze it
        // again; the equal clock rules that out.
        EXPECT_EQ(d.json["time"], over.json["time"]) << "the game clock stands still";
        EXPECT_TRUE(d.shown("Canvas/GameOver"));
        EXPECT_FALSE(d.shown("Canvas/PauseMenu"));
    }
}

TEST_F(BattleFlow, ThePlayButtonLoadsTheBattleBehindAMovingBar) {
    // the load walks the battle's objects a few dozen a frame: with its scenery that is about a dozen frames
    constexpr int kFrames = 24;
    std::string script = "0.5 press Canvas/Main Screen/Play\n";
    for (int frame = 0; frame < kFrames; ++frame) {
        char line[64];
        // One dump for each frame after the press, at 60 frames a second: frame 0 gives 0.5167 and
        // frame 23 gives 0.9000, still inside the one-second run. Four decimals keep neighbouring
        // frames apart.
        std::snprintf(line, sizeof line, "%.4f dump load%d.json\n", 0.5 + (frame + 1) / 60.0, frame);
        script += line;
    }
    ASSERT_EQ(run("--scene 0 --seconds 1", script), 0) << errors;
    // Below any slider value, so the first reading passes the check that the bar never goes back.
    float last = -1;
    int moved = 0;
    // Stays -1 if the battle never appears within the dumped frames, which then fails the check
    // after the loop.
    int battle_frame = -1;
    std::string last_percent;
    for (int frame = 0; frame < kFrames; ++frame) {
        Dump d = dump("load" + std::to_string(frame) + ".json");
        // Leaving at the first battle frame keeps last and last_percent at the readings of the
        // menu's final frame, which the checks after the loop rely on.
        if (d.json["scene"] == 1) {
            battle_frame = frame;
            EXPECT_NE(d.object("GameManager/EnemyScript"), nullptr);
            break;
        }
        EXPECT_TRUE(d.shown("Canvas/LoadScreen"));
        float value = d.field("Canvas/LoadScreen/Slider", "Slider", "value").get<float>();
        EXPECT_GE(value, last);
        // The first reading has nothing before it and does not count as a move, so readings of 0,
        // 0.4 and 1 give two moves.
        if (value > last && last >= 0) ++moved;
        last = value;
        std::string percent = d.field("Canvas/LoadScreen/Percent", "Label", "text");
        EXPECT_EQ(percent.back(), '%');
        last_percent = percent;
    }
    EXPECT_GT(battle_frame, 2) << "the battle comes after a few frames of loading";
    EXPECT_GE(moved, 2) << "the bar moves";
    EXPECT_FLOAT_EQ(last, 1.0f) << "the menu's last frame shows the bar full";
    EXPECT_EQ(last_percent, "100%");
}

}  // namespace
}  // namespace sg::e2e

namespace sg::e2e {
namespace {

// One case of the suite below: the two integers written to the save before the battle loads.
struct StoredValues {
    int wave;
    int tower_health;
};

// Combines the game runner with a parameter, so each pair of values gets its own test and its own
// run of the game.
class OddSaves : public GameRun, public ::testing::WithParamInterface<StoredValues> {};

// Whatever integers a save holds, the battle loads, a wave start is taken and the game runs on.
TEST_P(OddSaves, AnyStoredIntegerKeepsTheBattleRunning) {
    StoredValues values = GetParam();
    prepare_save([&](Store& store) {
        store.set_int("WaweNumber", values.wave);
        store.set_int("TowerHealth", values.tower_health);
    });
    ASSERT_EQ(run("--scene 1 --seconds 8", "0.5 press Canvas/StartBut\n8 dump end.json\n"), 0) << errors;
    Dump end = dump("end.json");
    EXPECT_EQ(end.json["scene"], 1);
    // The run ends before any enemy is expected to arrive, so the health must be exactly the
    // stored one, even when that is 0 or negative.
    EXPECT_EQ(end.field("Finish", "TowerHealth", "towerHealth"), values.tower_health);
}

// The pairs cover zero, negatives, both ends of the int range and waves beyond the 23 of the first
// pass. The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int, and
// its negation would be a wider type that braces refuse to narrow.
INSTANTIATE_TEST_SUITE_P(Values, OddSaves,
                         ::testing::Values(StoredValues{0, 100}, StoredValues{-1, 100}, StoredValues{-2147483647 - 1, 0},
                                           StoredValues{2147483647, 2147483647}, StoredValues{24, 100},
                                           StoredValues{28, 100}, StoredValues{41, 100}, StoredValues{5000, -50},
                                           StoredValues{23, 150}));

TEST_F(BattleFlow, AWaveStartThatSpawnsNothingLeavesTheStartButtonToPressAgain) {
    prepare_save([](Store& store) { store.set_int("WaweNumber", 28); });  // kind 5, but not wave 5
    // The second press uses the same button with the save untouched in between. It reaches wave 29
    // only if the empty start of wave 28 still moved the number on; otherwise the player would be
    // stuck on a wave without enemies.
    ASSERT_EQ(run("--scene 1 --seconds 3", "0.5 press Canvas/StartBut\n1 dump nothing.json\n1.5 press Canvas/StartBut\n2 dump next.json\n"), 0)
        << errors;
    Dump nothing = dump("nothing.json");
    EXPECT_TRUE(nothing.shown("Canvas/StartBut"));
    EXPECT_EQ(nothing.field("GameManager/EnemyScript", "EnemyNumber", "enemNum"), 0);
    Dump next = dump("next.json");
    EXPECT_FALSE(next.shown("Canvas/StartBut")) << "wave 29 (kind 6) spawns";
    EXPECT_EQ(next.field("GameManager/EnemyScript", "EnemyNumber", "enemNum"), 15);
}

}  // namespace
}  // namespace sg::e2e
