// The start button: which wave number each press plays, the tutorial wave, the fresh projectile
// parent, the tower position cache after a start, and a first start that spawns nothing.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "battle/Detector.h"
#include "battle/EnemyNumber.h"
#include "battle/GameManager.h"
#include "battle/StartBut.h"
#include "enemies/EnemyHealth.h"
#include "enemies/ItemCreator.h"
#include "enemies/Turner.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "tests/battle/EnemyTemplate.h"
#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

// Plays the start button through a small JSON scene. start_scene writes that scene, StartWorld
// registers the components, seeds the store and only then loads it, and the tests press, step a
// frame and read back the label, the enemy count and the button's own active flag. Between two
// waves end_wave does by hand what the end of a wave does in play. Each case builds its own
// StartWorld, so no stored number or flag carries over from one to the next.
constexpr int kIntMax = std::numeric_limits<int>::max();


// With none the StartBut's reference is null and no such object exists. The other two create the
// object and differ only in whether it is active.
enum class TutorialObject { none, shown, hidden };

// The battle's wave-start wiring: the button on the canvas calls StartBut.BeginButton.
std::string start_scene(TutorialObject tutorial) {
    // Prefabs is inactive, so the enemy and AllBullets under it serve as templates. The live
    // objects go under AllEnemies and AllItems, which start empty, so a child count there is
    // exactly what a test or a start added.
    std::string scene = R"js({"objects": [
        {"name": "Prefabs", "active": false, "children": [)js" +
                        enemy_template() + R"js(,
            {"name": "AllBullets", "children": [{"name": "Marker"}]}]},
        {"name": "AllEnemies"},
        {"name": "AllItems"},
        {"name": "Canvas", "components": [{"Canvas": {}}], "children": [
            {"name": "StartBut", "components": [{"ScreenRect": {"size_delta": [100, 40]}}, {"Image": {}},
                {"Button": {"on_click": [{"target": {"object": "StartButton"}, "operation": "StartBut.BeginButton"}]}}]},
            {"name": "WaveNumber", "components": [{"Label": {"text": "-"}}]}]},
        {"name": "GameManager", "components": [{"GameManager": {}}, {"Detector": {}}, {"ItemCreator": {}}], "children": [
            {"name": "EnemyScript", "components": [{"EnemyNumber": {
                "enemPrefab": {"object": "Prefabs/Enemy"}, "allEnem": {"object": "AllEnemies"},
                "waveNummmm": {"object": "Canvas/WaveNumber"}}}]}]},
        {"name": "StartButton", "components": [{"StartBut": {
            "allBullet": {"object": "Prefabs/AllBullets"}, "tx": {"object": "Canvas/StartBut"},
            "itemCreate": {"object": "GameManager"}, "tutorial": )js";
    scene += tutorial == TutorialObject::none ? "null" : R"js({"object": "TutorialManager"})js";
    // Closes the StartBut fields, the component, the component list and the object, in that order.
    // The list of objects stays open, so that the tutorial object can still follow with its
    // leading comma.
    scene += "}}]}";
    if (tutorial != TutorialObject::none)
        scene += std::string(R"js(, {"name": "TutorialManager", "active": )js") +
                 (tutorial == TutorialObject::shown ? "true" : "false") + "}";
    return scene + "]}";
}

struct StartWorld {
    explicit StartWorld(std::optional<int> stored, TutorialObject tutorial = TutorialObject::none) {
        tw.registry.add<EnemyNumber>();
        tw.registry.add<GameManager>();
        tw.registry.add<StartBut>();
        tw.registry.add<Detector>();
        tw.registry.add<ItemCreator>();
        tw.registry.add<Turner>();
        tw.registry.add<EnemyHealth>();
        // Without a value the key stays absent, which is a different case from a stored 0. It is
        // written before the load, so the components find it from their first frame.
        if (stored) tw.store.set_int("WaweNumber", *stored);
        tw.load(start_scene(tutorial));
        tw.step();
    }
    // The player presses the start button.
    void press() {
        // The tap goes to the canvas button and reaches BeginButton through its on_click entry, so
        // the scene's wiring is tested too.
        tw.world->tap(tw.object("Canvas/StartBut"));
        tw.step();
    }
    // The wave is over and the button is back, as the wave watcher leaves it.
    void end_wave() {
        for (Object* enemy : tw.object("AllEnemies").children()) tw.world->destroy(*enemy);
        // The frame lets the destroyed enemies go, so the next count holds the new wave alone.
        tw.step();
        // An ordinary start hides the button, and the next press needs it back.
        button().set_active(true);
    }
    // These look their object up by path on each call, so no pointer is held from one frame to the
    // next.
    StartBut& start() { return *tw.object("StartButton").get<StartBut>(); }
    EnemyNumber& spawner() { return *tw.object("GameManager/EnemyScript").get<EnemyNumber>(); }
    Object& button() { return tw.object("Canvas/StartBut"); }
    const std::string& label() { return tw.object("Canvas/WaveNumber").get<Label>()->text; }
    std::size_t enemies() { return tw.object("AllEnemies").child_count(); }
    TestWorld tw;
};

// What two presses in a row show, starting from the stored number. The labels are text because
// they are compared with the label's own text.
struct PressCase {
    std::optional<int> stored;
    const char* first_label;
    std::size_t first_enemies;
    const char* second_label;
    std::size_t second_enemies;
};

TEST(StartButton, TheFirstPressPlaysTheStoredWaveAndEachLaterPressTheNext) {
    // From 22 the first press sends 5 enemies and the second sends the boss of wave 23 alone. From
    // 23 the boss comes first, and the next press shows "1" with 2 enemies, just as a player with
    // nothing stored begins.
    const PressCase cases[] = {
        {std::nullopt, "1", 2, "2", 3},
        {7, "7", 20, "8", 10},
        {22, "22", 5, "23", 1},
        {23, "23", 1, "1", 2},  // the boss leaves the wave number at 0: the cycle starts again
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE("stored wave " + (c.stored ? std::to_string(*c.stored) : std::string("none")));
        StartWorld w(c.stored);
        EXPECT_FALSE(w.start().start) << "enemies wait for the first start";
        w.press();
        EXPECT_EQ(w.label(), c.first_label);
        EXPECT_EQ(w.enemies(), c.first_enemies);
        // x goes from 0 to 1 with the first ordinary start. The tutorial test below finds it still
        // 0, and there the stored wave is still to be played.
        EXPECT_EQ(w.start().x, 1);
        EXPECT_TRUE(w.start().start);
        EXPECT_FALSE(w.button().active_self()) << "hidden while the wave runs";
        w.end_wave();
        w.press();
        EXPECT_EQ(w.label(), c.second_label);
        EXPECT_EQ(w.enemies(), c.second_enemies);
        EXPECT_FALSE(w.button().active_self());
    }
}

TEST(StartButton, WhileTheTutorialIsShownEveryPressPlaysTheTutorialWave) {
    StartWorld w(7, TutorialObject::shown);
    w.press();
    // The tutorial wave has 6 enemies where stored wave 7 has 20, so the count alone tells which
    // one was played.
    EXPECT_EQ(w.enemies(), 6u);
    EXPECT_TRUE(w.spawner().tutorial);
    EXPECT_EQ(w.spawner().waweNum, 7);
    EXPECT_EQ(w.label(), "7") << "the stored wave, as before the tutorial's own wave";
    EXPECT_FALSE(w.start().start);
    EXPECT_EQ(w.start().x, 0);
    EXPECT_TRUE(w.button().active_self()) << "the tutorial decides about the button";

    // Clears the six enemies first; otherwise a second tutorial wave would bring the count to 12.
    w.end_wave();
    w.press();
    EXPECT_EQ(w.enemies(), 6u);
    EXPECT_EQ(w.start().x, 0);

    // once the tutorial is over, the first ordinary start is still the stored wave
    w.end_wave();
    // Here the object is destroyed while StartBut still refers to it, a third way for the tutorial
    // to be out of play besides a null reference and a hidden object.
    w.tw.world->destroy(w.tw.object("TutorialManager"));
    w.tw.step();
    w.press();
    EXPECT_EQ(w.label(), "7");
    EXPECT_EQ(w.enemies(), 20u);
    EXPECT_EQ(w.start().x, 1);
    EXPECT_TRUE(w.start().start);
}

TEST(StartButton, AHiddenTutorialObjectDoesNotTurnTheStartIntoTheTutorialWave) {
    StartWorld w(4, TutorialObject::hidden);
    w.press();
    EXPECT_FALSE(w.spawner().tutorial);
    EXPECT_EQ(w.label(), "4");
    // Wave 4 has 7 enemies, one more than the tutorial wave, so the two cannot be confused.
    EXPECT_EQ(w.enemies(), 7u);
    EXPECT_TRUE(w.start().start);
}

TEST(StartButton, EachStartReplacesTheProjectileParentWithAFreshCopy) {
    StartWorld w(1);
    EXPECT_EQ(w.tw.world->find("AllBullets(Clone)"), nullptr);
    w.press();
    Object* first = w.tw.world->find("AllBullets(Clone)");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent(), nullptr) << "a root, so towers find it by name";
    EXPECT_EQ(first->path(), "AllBullets(Clone)");
    EXPECT_NE(first->find_child("Marker"), nullptr) << "a copy of the template";
    // An ObjectRef tests false once its object is gone, while the plain pointer could not be
    // checked after the second start.
    ObjectRef old = first;
    // Stands in for a projectile still in flight when the wave ends.
    ObjectRef leftover = w.tw.world->create("bullet", first);

    w.end_wave();
    w.press();
    EXPECT_FALSE(old) << "the last wave's parent is gone";
    EXPECT_FALSE(leftover) << "and its projectiles with it";
    Object* second = w.tw.world->find("AllBullets(Clone)");
    ASSERT_NE(second, nullptr);
    // find gives a single object, so a second parent of the same name would go unnoticed. Counting
    // the roots shows that exactly one is left.
    int copies = 0;
    for (Object* root : w.tw.world->roots()) copies += root->name() == "AllBullets(Clone)";
    EXPECT_EQ(copies, 1);
}

TEST(StartButton, AStartWithDroppedItemsAsksForTheTowerPositionsAgainAndResetsTheDropper) {
    for (bool item_lying : {false, true}) {
        SCOPED_TRACE(item_lying ? "an item lies in the world" : "no item");
        StartWorld w(1);
        Detector& detect = *w.tw.object("GameManager").get<Detector>();
        ItemCreator& dropper = *w.tw.object("GameManager").get<ItemCreator>();
        ASSERT_EQ(detect.x, 1) << "recorded on the first frame";
        if (item_lying) w.tw.world->create("ad(Clone)", &w.tw.object("AllItems"));
        // A value other than 0, so that the reset can be seen.
        dropper.y = 3;
        // Called directly because press also steps a frame, and that frame would bring detect.x
        // back to 1 before the 0 could be seen.
        w.start().BeginButton();
        EXPECT_EQ(detect.x, item_lying ? 0 : 1);
        EXPECT_EQ(dropper.y, 0);
        w.tw.step();
        EXPECT_EQ(detect.x, 1);
    }
}

// A stored number whose first press spawns no enemy, and what the press after it plays.
struct NothingCase {
    int stored;
    const char* next_label;  // what the second press plays
    std::size_t next_enemies;
};

TEST(StartButton, AFirstStartThatSpawnsNothingKeepsTheButtonSoTheNextPressMovesOn) {
    // A cycle is 23 waves long, so 28 is 23 + 5 and 41 is 23 + 18. The int limit, 2147483647, is
    // 23 * 93368854 + 5, also kind 5. One more would overflow, so there the next label is the
    // plain 6, while 28 simply goes on to 29.
    const NothingCase cases[] = {
        {28, "29", 15},      // kind 5 past the first cycle; the next is kind 6
        {41, "42", 15},      // kind 18 likewise; the next is kind 19
        {-1, "0", 1},        // a negative number matches no row until it reaches the boss at 0
        {kIntMax, "6", 15},  // kind 5 at the int limit: the cycle goes on with kind 6
    };
    for (const NothingCase& c : cases) {
        SCOPED_TRACE("stored wave " + std::to_string(c.stored));
        StartWorld w(c.stored);
        w.press();
        EXPECT_EQ(w.enemies(), 0u);
        EXPECT_EQ(w.spawner().enemNum, 0);
        EXPECT_TRUE(w.button().active_self()) << "the wave would never end: the button stays";
        EXPECT_EQ(w.start().x, 1);

        // No end_wave in between: there is nothing to clear and the button is still showing.
        w.press();
        EXPECT_EQ(w.enemies(), c.next_enemies);
        EXPECT_EQ(w.label(), c.next_label);
        // Each row's second wave has at least one enemy, so the button must now be hidden.
        EXPECT_EQ(w.button().active_self(), c.next_enemies == 0);
    }
}

}  // namespace
}  // namespace sg::testing
