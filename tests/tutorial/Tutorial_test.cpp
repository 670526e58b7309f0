// The tutorial's own rules, on a small scene: it stays away once done, the arrow's bounce, the
// way back to the first step, the arrow standing still at full speed, the once-only move of step
// 9, and the skip with a tower already built.
#include "tutorial/Tutorial.h"

#include <gtest/gtest.h>

#include <string>

#include "battle/EnemyNumber.h"
#include "battle/GameManager.h"
#include "economy/HitPoint.h"
#include "economy/Money.h"
#include "enemies/TowerHealth.h"
#include "tests/engine/TestWorld.h"
#include "towers/TowerManager.h"

namespace sg::testing {
namespace {

// Turns a time into a number of frames to step: 0.4 s is 24 of them.
constexpr float kFrame = 1.0f / 60.0f;

// Everything the steps look at, and the two tutorial items; the tower on "yol (184)" when asked.
std::string tutorial_scene(bool tower_built) {
    // Two lists built side by side: the pop-up objects, all hidden, and the references to them.
    // Both run in the same order, so entry k of the tutorial's popUps is PopUp k, and the comma
    // goes before each item but the first to keep the JSON valid.
    std::string pop_ups, refs;
    for (int k = 0; k < 12; ++k) {
        pop_ups += std::string(k ? "," : "") + R"js({"name": "PopUp)js" + std::to_string(k) + R"js(", "active": false})js";
        refs += std::string(k ? "," : "") + R"js({"object": "Canvas/Tutorial/PopUp)js" + std::to_string(k) + R"js("})js";
    }
    // Left empty, this gives AllTowers no children, which is the state before the player has built
    // anything.
    const std::string tower = tower_built ? R"js({"name": "yol (184)", "tag": "Normal", "components": [{"TowerManager": {}}, {"HitPoint": {}}]})js"
                                          : "";
    // The items in Slot0 and Slot2 and the two enemies are there to be cleared by the skip, whose
    // test looks for them afterwards.
    return R"js({"objects": [
        {"name": "Canvas", "components": [{"Canvas": {}}], "children": [
            {"name": "Tutorial", "children": [)js" + pop_ups + R"js(,
                {"name": "Arrow", "active": false, "components": [{"ScreenRect": {}}, {"Image": {}}]},
                {"name": "Skip", "active": false}]},
            {"name": "StartBut"},
            {"name": "Warning", "components": [{"Label": {}}]},
            {"name": "Slot", "children": [{"name": "Slot0", "children": [{"name": "ad(Clone)"}]}, {"name": "Slot1"},
                {"name": "Slot2", "children": [{"name": "slow(Clone)"}]}, {"name": "Slot3"}, {"name": "Slot4"}]}]},
        {"name": "GameManager", "components": [{"GameManager": {}}], "children": [
            {"name": "EnemyScript", "components": [{"EnemyNumber": {}}]},
            {"name": "MoneyManager", "components": [{"Money": {}}]}]},
        {"name": "Finish", "components": [{"TowerHealth": {}}]},
        {"name": "AllEnemies", "children": [{"name": "Enemy(0)"}, {"name": "Enemy(1)"}]},
        {"name": "AllTowers", "children": [)js" + tower + R"js(]},
        {"name": "TutorialManager", "components": [{"Tutorial": {"popUps": [)js" + refs + R"js(],
            "arrow": {"object": "Canvas/Tutorial/Arrow"}, "skipButton": {"object": "Canvas/Tutorial/Skip"}}}],
         "children": [{"name": "slow"}, {"name": "slow (1)"}]}
    ]})js";
}

// Brings up the scene with its first frame already run, so a test starts from a tutorial that has
// read its state and placed its arrow. The done flag has to be in the store before the load,
// because that first frame already acts on it. Tests then jump to a step by assigning the
// tutorial's index.
struct Guide {
    explicit Guide(bool tower_built = false, bool done = false) {
        tw.registry.add<Tutorial>();
        tw.registry.add<GameManager>();
        tw.registry.add<EnemyNumber>();
        tw.registry.add<Money>();
        tw.registry.add<TowerHealth>();
        tw.registry.add<TowerManager>();
        tw.registry.add<HitPoint>();
        if (done) tw.store.set_int("Tutorial", 1);
        tw.load(tutorial_scene(tower_built));
        tw.step();
    }
    // Null means the manager is not found in the world, which is how the tests recognise a
    // finished tutorial. Looking it up anew each time avoids holding a pointer across the frame in
    // which it goes away.
    Tutorial* tutorial() {
        Object* manager = tw.world->find("TutorialManager");
        return manager ? manager->get<Tutorial>() : nullptr;
    }
    Money& money() { return *tw.object("GameManager/MoneyManager").get<Money>(); }
    vec2 arrow() { return tw.object("Canvas/Tutorial/Arrow").get<ScreenRect>()->anchored_position; }
    TestWorld tw;
};

TEST(Tutorial, OnceDoneItIsHiddenFromTheStartAndCountsAsAbsent) {
    Guide w(false, true);
    EXPECT_EQ(w.tutorial(), nullptr);
    EXPECT_FALSE(w.tw.object("Canvas/Tutorial/Arrow").active_self());
    EXPECT_FALSE(w.tw.object("Canvas/Tutorial/Skip").active_self());
}

TEST(Tutorial, TheArrowBouncesEveryFourTenthsOfASecondAboutItsRestPosition) {
    Guide w;
    const vec2 rest = Tutorial::default_arrow_positions()[0];
    EXPECT_TRUE(w.tw.object("Canvas/Tutorial/Arrow").active_self());
    EXPECT_TRUE(w.tw.object("Canvas/Tutorial/Skip").active_self());
    std::string seen;
    for (int i = 0; i < 4; ++i) {
        // Both comparisons are exact, so an arrow gliding between its two positions would show up
        // as "elsewhere"; it has to jump the 30 units at once.
        seen += w.arrow() == rest ? "rest " : w.arrow() == rest - vec2(0, 30) ? "low " : "elsewhere ";
        w.tw.step(static_cast<int>(0.4f / kFrame));
    }
    // The sequence opens with "low" because the frame run by Guide has already made the first
    // move.
    EXPECT_EQ(seen, "low rest low rest ");
}

TEST(Tutorial, ChoosingAnotherSpotAtTheShopStepGoesBackToTheFirstStep) {
    Guide w;
    // Choosing the first spot takes the tutorial from index -1, where it waits for a choice, to
    // step 0, and the arrow's rest position moves to the next entry of the table.
    w.money().scriptName = "yol (184)";
    w.tw.step();
    EXPECT_EQ(w.tutorial()->index, 0);
    EXPECT_EQ(w.tutorial()->pos, Tutorial::default_arrow_positions()[1]);
    w.tw.step();  // a step's pop-up shows from the frame after it began
    EXPECT_TRUE(w.tw.object("Canvas/Tutorial/PopUp0").active_self());
    w.money().scriptName = "yol (171)";
    // The first frame can take the step back, and the second lets the pop-up follow it, since
    // pop-ups lag a step by one frame.
    w.tw.step(2);
    EXPECT_EQ(w.tutorial()->index, -1);
    EXPECT_FALSE(w.tw.object("Canvas/Tutorial/PopUp0").active_self());
    EXPECT_EQ(w.tutorial()->pos, Tutorial::default_arrow_positions()[0]) << "the arrow is back on the spot";
}

TEST(Tutorial, AtThreeTimesTheSpeedTheArrowStandsStillUntilTheHomeTowerIsHit) {
    // Speed 2 is the control: the arrow must still move there, or standing still at 3 would prove
    // nothing.
    for (float speed : {2.0f, 3.0f}) {
        Guide w;
        w.tutorial()->index = 10;
        w.tw.world->time().set_speed(speed);
        w.tw.step();
        const vec2 before = w.arrow();
        bool moved = false;
        // Sixty frames are a full second, well over the 0.4 s between bounces at normal speed, so
        // a moving arrow cannot be missed.
        for (int frame = 0; frame < 60; ++frame) {
            w.tw.step();
            moved = moved || w.arrow() != before;
        }
        EXPECT_EQ(moved, speed != 3.0f) << speed;
        // A drop in the home tower's health leads from step 10 to step 6 at either speed, so the
        // halted arrow does not hold the tutorial up.
        w.tw.object("Finish").get<TowerHealth>()->towerHealth = 90;
        w.tw.step();
        EXPECT_EQ(w.tutorial()->index, 6) << speed;
    }
}

TEST(Tutorial, StepNineMovesTheArrowOnceAndEquippingWhileSelectedFinishesItAtOnce) {
    Guide w(true);
    w.tutorial()->index = 9;
    w.tw.object("GameManager").get<GameManager>()->tempTowerName = "yol (184)";
    w.tw.step();
    // x[0] marks that the selection has been seen. The step itself stays at 9, because the tower
    // has no item yet.
    EXPECT_EQ(w.tutorial()->x[0], 1);
    EXPECT_EQ(w.tutorial()->index, 9);
    const vec2 moved = w.tutorial()->pos;
    w.tw.step();
    EXPECT_EQ(w.tutorial()->pos, moved) << "only the first selection moves it";

    // A second world is needed, as the first has already used up its one move. The item is set
    // after Guide's first frame, since a tower loads its slots from the store on that frame and
    // would overwrite it.
    Guide same_frame(true);
    same_frame.tutorial()->index = 9;
    same_frame.tw.object("GameManager").get<GameManager>()->tempTowerName = "yol (184)";
    same_frame.tw.object("AllTowers/yol (184)").get<TowerManager>()->Item0 = "ad+crit";
    same_frame.tw.step();
    EXPECT_EQ(same_frame.tutorial()->index, 11) << "selected and equipped in one frame";
}

TEST(Tutorial, SkippingWithTheTowerBuiltTriesAnOrdinaryUpgradeThenSetsTheBattleAsTheTutorialWouldLeaveIt) {
    Guide w(true);
    // The order inside the skip shows in the results: the upgrade is tried against these 100 and
    // refused, leaving the level at 1 and the warning flag set, and the money becomes 400
    // afterwards.
    w.money().money = 100;  // too little for the upgrade
    // Called directly, without a frame in between, so the item, money and store values checked
    // next must be in place when the call returns.
    w.tutorial()->SkipTutorial();
    Object& tower = w.tw.object("AllTowers/yol (184)");
    EXPECT_EQ(tower.get<TowerManager>()->Item0, "ad+crit");
    EXPECT_EQ(w.tw.store.get_string("Item0yol (184)", ""), "ad+crit");
    EXPECT_EQ(tower.get<HitPoint>()->currentLevel, HitPoint::Level1) << "the paid attempt failed";
    EXPECT_TRUE(tower.get<HitPoint>()->notEnoughMoneyUpgrade);
    EXPECT_EQ(w.money().money, 400);
    EXPECT_EQ(w.tw.store.get_int("TowerHealth", 0), 100);
    EXPECT_EQ(w.tw.store.get_int("Tutorial", 0), 1);
    // The removed items and enemies are looked for after a frame has passed, not straight after
    // the call.
    w.tw.step();
    EXPECT_EQ(w.tw.world->find("Canvas/Slot/Slot0/ad(Clone)"), nullptr) << "the bar's items are gone";
    EXPECT_EQ(w.tw.world->find("Canvas/Slot/Slot2/slow(Clone)"), nullptr);
    EXPECT_EQ(w.tw.world->find("AllEnemies/Enemy(0)"), nullptr) << "and so is the wave";
    EXPECT_EQ(w.tw.world->find("AllEnemies/Enemy(1)"), nullptr);
    w.tw.step();
    EXPECT_EQ(w.tutorial(), nullptr) << "the tutorial ends on the next frame";
    // Whichever step was showing, no pop-up may stay on the screen once the tutorial has gone.
    for (int k = 0; k < 12; ++k) EXPECT_FALSE(w.tw.object("Canvas/Tutorial/PopUp" + std::to_string(k)).active_self()) << k;
}

}  // namespace
}  // namespace sg::testing
