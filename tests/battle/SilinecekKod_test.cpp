// The wave watcher: the end of a wave shows the start button and stores the next wave number; the
// last enemy in line reaching the home tower shows the button and the shop at once; the tutorial's
// wave stores nothing.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "battle/Detector.h"
#include "battle/EnemyNumber.h"
#include "battle/GameManager.h"
#include "battle/SilinecekKod.h"
#include "battle/StartBut.h"
#include "enemies/EnemyHealth.h"
#include "enemies/TowerHealth.h"
#include "enemies/Turner.h"
#include "platform/physics.h"
#include "platform/store.h"
#include "tests/battle/EnemyTemplate.h"
#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {


// The three states the tutorial reference can be in: null, an active object, or an object that
// exists but is inactive.
enum class TutorialObject { none, shown, hidden };

// Builds the battle as JSON text. The watcher and the start button get the same tutorial
// reference, so the two cannot disagree about whether there is a tutorial.
std::string watcher_scene(TutorialObject tutorial, const std::string& extra_objects = "") {
    const std::string tutorial_ref = tutorial == TutorialObject::none ? "null" : R"js({"object": "TutorialManager"})js";
    std::string scene = R"js({"objects": [
        {"name": "Prefabs", "active": false, "children": [)js" +
                        enemy_template() + R"js(]},
        {"name": "AllEnemies"},
        {"name": "Canvas", "children": [{"name": "StartBut"}, {"name": "ShopPanel", "active": false}]},
        {"name": "GameManager", "components": [{"GameManager": {}}, {"Detector": {}},
            {"SilinecekKod": {"start": {"object": "Canvas/StartBut"}, "buyPanel": {"object": "Canvas/ShopPanel"},
                              "tutorial": )js" +
                        tutorial_ref + R"js(}}], "children": [
            {"name": "EnemyScript", "components": [{"EnemyNumber": {
                "enemPrefab": {"object": "Prefabs/Enemy"}, "allEnem": {"object": "AllEnemies"}}}]}]},
        {"name": "StartButton", "components": [{"StartBut": {"tx": {"object": "Canvas/StartBut"}, "tutorial": )js" +
                        tutorial_ref + "}}]}";
    if (tutorial != TutorialObject::none)
        scene += std::string(R"js(, {"name": "TutorialManager", "active": )js") +
                 (tutorial == TutorialObject::shown ? "true" : "false") + "}";
    // The extra text goes straight into the object list, so it has to begin with its own comma, as
    // the home tower's text further down does.
    return scene + extra_objects + "]}";
}

// A battle before its first wave, one frame after loading. An empty stored value leaves the key
// out of the store, as on a first launch, which is different from storing 0.
struct WatcherWorld {
    explicit WatcherWorld(std::optional<int> stored, TutorialObject tutorial = TutorialObject::none,
                          const std::string& extra_objects = "") {
        tw.registry.add<EnemyNumber>();
        tw.registry.add<GameManager>();
        tw.registry.add<StartBut>();
        tw.registry.add<Detector>();
        tw.registry.add<SilinecekKod>();
        tw.registry.add<Turner>();
        tw.registry.add<EnemyHealth>();
        tw.registry.add<TowerHealth>();
        if (stored) tw.store.set_int("WaweNumber", *stored);
        tw.load(watcher_scene(tutorial, extra_objects));
        tw.step();
    }
    // Starts the wave through the start button's own method, so hiding the button and spawning
    // happen as in play, then runs one frame.
    void begin_wave() {
        tw.object("StartButton").get<StartBut>()->BeginButton();
        tw.step();
    }
    // The enemy must still exist, since the lookup is dereferenced unchecked. It stays findable
    // until the end of the next frame, so the effects show one frame later.
    void kill(int i) { tw.world->destroy(*enemy(i)); }
    Object* enemy(int i) { return tw.world->find("AllEnemies/Enemy(" + std::to_string(i) + ")"); }
    EnemyNumber& spawner() { return *tw.object("GameManager/EnemyScript").get<EnemyNumber>(); }
    bool start_shown() { return tw.object("Canvas/StartBut").active_self(); }
    bool shop_shown() { return tw.object("Canvas/ShopPanel").active_self(); }
    // Asks for the key first, because get_int alone could not tell a missing number from a default
    // value.
    std::optional<int> stored() {
        if (!tw.store.has_key("WaweNumber")) return std::nullopt;
        return tw.store.get_int("WaweNumber");
    }
    TestWorld tw;
};

struct EndCase {
    std::optional<int> stored;
    int next;
};

TEST(WaveWatcher, WhenEveryEnemyIsGoneTheButtonReturnsAndTheNextWaveNumberIsStored) {
    // With nothing stored the battle plays wave 1, so 2 is next. 22 still goes up to 23, and after
    // 23 the number returns to 1.
    const EndCase cases[] = {{std::nullopt, 2}, {7, 8}, {22, 23}, {23, 1}};
    for (const EndCase& c : cases) {
        SCOPED_TRACE("stored wave " + (c.stored ? std::to_string(*c.stored) : std::string("none")));
        WatcherWorld w(c.stored);
        w.begin_wave();
        const int count = w.spawner().enemNum;
        ASSERT_GT(count, 0);
        EXPECT_FALSE(w.start_shown());
        // The bound i + 1 < count spares the last enemy: of three, it removes 0 and 1 and leaves
        // 2.
        for (int i = 0; i + 1 < count; ++i) w.kill(i);
        w.tw.step(2);
        EXPECT_FALSE(w.start_shown()) << "one enemy still walks";
        EXPECT_EQ(w.stored(), c.stored);

        w.kill(count - 1);
        w.tw.step();
        EXPECT_FALSE(w.start_shown()) << "it is still there until the frame ends";
        w.tw.step();
        EXPECT_TRUE(w.start_shown());
        EXPECT_EQ(w.stored(), c.next);

        // between waves the number is written again on every frame
        w.tw.store.delete_key("WaweNumber");
        w.tw.step();
        EXPECT_EQ(w.stored(), c.next);

        // and the next start plays it
        w.begin_wave();
        // Compared modulo 23, so that 23 and 0 count as the same wave: after stored wave 22 the
        // next number is 23, and both sides are reduced alike.
        EXPECT_EQ(w.spawner().waweNum % 23, c.next % 23);
    }
}

TEST(WaveWatcher, OnlyTheLastInLineReachingTheHomeTowerShowsTheButtonAndTheShopEarly) {
    for (int arrived : {0, 1, 2}) {
        SCOPED_TRACE("Enemy(" + std::to_string(arrived) + ") arrives");
        WatcherWorld w(2);  // three enemies
        w.begin_wave();
        ASSERT_EQ(w.spawner().enemNum, 3);
        // The flag is set by hand in place of a walk to the tower. Of three enemies the last in
        // line is number 2, so only that arrival may show the button and the shop.
        w.enemy(arrived)->get<Turner>()->carpti = true;
        w.tw.step();
        EXPECT_EQ(w.start_shown(), arrived == 2);
        EXPECT_EQ(w.shop_shown(), arrived == 2);
        EXPECT_EQ(w.stored(), 2) << "the others still walk: the wave has not ended";
    }

    WatcherWorld w(2);
    w.begin_wave();
    // A killed enemy has no arrival flag set, so losing the last in line this way must not count
    // as reaching the tower while the other two walk.
    w.kill(2);  // killed rather than arrived
    w.tw.step(2);
    EXPECT_FALSE(w.start_shown());
    EXPECT_FALSE(w.shop_shown());
}

// The watcher sees the enemies as a find by path does, whatever changed since the last frame.
TEST(WaveWatcher, AnEnemyHiddenOrRenamedCountsAsGoneAndOneShownAgainAsThere) {
    WatcherWorld w(2);  // three enemies
    w.begin_wave();
    ASSERT_EQ(w.spawner().enemNum, 3);
    // The pointers are taken now because the test goes on to hide these enemies, and it has to
    // reach the same objects again to show or destroy them.
    Object* first = w.enemy(0);
    Object* third = w.enemy(2);
    first->set_active(false);
    w.enemy(1)->set_name("Renamed");
    w.tw.step(2);
    EXPECT_FALSE(w.start_shown()) << "the last in line still walks";

    // The last visible enemy goes and the hidden one returns before the next frame, so a watcher
    // that remembered the first as gone would end the wave here.
    third->set_active(false);
    first->set_active(true);
    w.tw.step(2);
    EXPECT_FALSE(w.start_shown()) << "the first is back";

    // The renamed and the hidden enemy still exist, yet neither is found under its path, so the
    // wave ends and 2 becomes 3.
    w.tw.world->destroy(*first);
    w.tw.step(2);
    EXPECT_TRUE(w.start_shown());
    EXPECT_EQ(w.stored(), 3);
}

TEST(WaveWatcher, TheLastInLineWalkingIntoTheHomeTowerShowsTheButtonInThatFrame) {
    // the home tower's volume sits on the spawn point of the last of three, away from the others
    const std::string finish = R"js(, {"name": "Finish", "position": [1.52, 0, 99.6], "components": [
        {"TowerHealth": {}}, {"BoxCollider": {"is_trigger": true, "size": [1, 1, 0.2]}}]})js";
    WatcherWorld w(2, TutorialObject::none, finish);
    // Called directly and not through begin_wave, whose step would already run the frame in which
    // the last enemy arrives. The reference below has to be taken before that frame.
    w.tw.object("StartButton").get<StartBut>()->BeginButton();
    // A checked reference turns false when its object is destroyed, while a plain pointer would be
    // left dangling after the step.
    ObjectRef last = w.enemy(2);
    w.tw.step();
    // gone at the end of that frame: only the watcher's look in the same frame could see it arrive
    EXPECT_FALSE(last);
    EXPECT_EQ(w.tw.object("Finish").get<TowerHealth>()->towerHealth, 90);
    EXPECT_TRUE(w.start_shown());
    EXPECT_TRUE(w.shop_shown());
    EXPECT_NE(w.enemy(0), nullptr);
    EXPECT_NE(w.enemy(1), nullptr);
    EXPECT_EQ(w.stored(), 2);
}

TEST(WaveWatcher, WhileTheTutorialRunsTheEndOfAWaveStoresNoWaveNumber) {
    // An empty stored_after means that the number stays at the 4 it began with, not that the key
    // is missing.
    struct Case {
        TutorialObject tutorial;
        std::optional<int> stored_after;
    };
    // a hidden tutorial object is one that was finished in an earlier battle and never runs
    const Case cases[] = {{TutorialObject::none, 5}, {TutorialObject::shown, std::nullopt}, {TutorialObject::hidden, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tutorial == TutorialObject::none ? "no tutorial"
                     : c.tutorial == TutorialObject::shown ? "tutorial shown" : "tutorial hidden");
        WatcherWorld w(4, c.tutorial);
        w.begin_wave();
        const int count = w.spawner().enemNum;
        ASSERT_GT(count, 0);
        for (int i = 0; i < count; ++i) w.kill(i);
        w.tw.step(2);
        EXPECT_TRUE(w.start_shown());
        EXPECT_EQ(w.stored(), c.stored_after ? c.stored_after : 4) << "left as it was while the tutorial runs";
    }
}

TEST(WaveWatcher, BeforeTheFirstWaveItDoesNothing) {
    WatcherWorld w(std::nullopt);
    // The scene loads with the button shown, so it is hidden here: a watcher that took the lack of
    // enemies for a finished wave would show it again and store a number.
    w.tw.object("Canvas/StartBut").set_active(false);
    w.tw.step(3);
    EXPECT_FALSE(w.start_shown());
    EXPECT_EQ(w.stored(), std::nullopt);
}

}  // namespace
}  // namespace sg::testing
