// The stand-alone item operations: stat changes that act once, the shrinking marker, the short
// slows with their windows, and a button calling them with a tower's name.
#include "towers/ItemEffects.h"

#include <gtest/gtest.h>

#include <string>

#include "battle/EnemyNumber.h"
#include "enemies/Turner.h"
#include "platform/ui.h"
#include "tests/engine/TestWorld.h"
#include "towers/KuleHit.h"
#include "towers/MultipleTower.h"

namespace sg::testing {
namespace {

// Builds small worlds from one scene, calls the item operations by hand and reads back tower
// stats, the marker's scale or enemy speeds. Spent latches and open windows carry over from call
// to call within a world, so the order of calls inside a test matters. A check that needs unspent
// latches or closed windows starts from a new Effects.
constexpr float kFrame = 1.0f / 60.0f;

// A single-target tower with its marker, a two-barrel tower, two listed enemies, and a button
// that calls Poison on the first tower.
const char* kScene = R"js({"objects": [
    {"name": "AllTowers", "children": [
        {"name": "yol (1)", "components": [{"KuleHit": {"Ad": 10, "As": 0.9, "healthBarChoosen": {"object": "AllTowers/yol (1)/Marker"}}}],
         "children": [{"name": "Marker", "scale": [1, 1, 1]}]},
        {"name": "yol (2)", "components": [{"MultipleTower": {"Ad": 20, "As": 0.8}}]}]},
    {"name": "Enemy(0)", "components": [{"Turner": {"speed": 2}}]},
    {"name": "Enemy(1)", "components": [{"Turner": {"speed": 2}}]},
    {"name": "GameManager", "children": [{"name": "EnemyScript", "components": [{"EnemyNumber": {"enemNum": 2}}]}]},
    {"name": "Items", "components": [{"ItemEffects": {"enemy": [{"object": "Enemy(0)"}, {"object": "Enemy(1)"}]}}]},
    {"name": "PoisonBut", "components": [{"Button": {"on_click": [
        {"target": {"object": "Items"}, "operation": "ItemEffects.Poison", "argument": "yol (1)"}]}}]}
]})js";

struct Effects {
    Effects() {
        // The types are registered before the load because the scene refers to components by these
        // names.
        tw.registry.add<ItemEffects>();
        tw.registry.add<KuleHit>();
        tw.registry.add<MultipleTower>();
        tw.registry.add<Turner>();
        tw.registry.add<EnemyNumber>();
        tw.load(kScene);
        tw.step();
    }
    // The accessors dereference the lookup unchecked, so the paths here must stay in step with the
    // names in kScene.
    ItemEffects& items() { return *tw.object("Items").get<ItemEffects>(); }
    KuleHit& single() { return *tw.object("AllTowers/yol (1)").get<KuleHit>(); }
    MultipleTower& twin() { return *tw.object("AllTowers/yol (2)").get<MultipleTower>(); }
    float marker() { return tw.object("AllTowers/yol (1)/Marker").local_scale().y; }
    float speed(int enemy) { return tw.object("Enemy(" + std::to_string(enemy) + ")").get<Turner>()->speed; }
    void set_speeds(float s) {
        for (int i = 0; i < 2; ++i) tw.object("Enemy(" + std::to_string(i) + ")").get<Turner>()->speed = s;
    }
    TestWorld tw;
};

TEST(ItemEffects, StatChangesActOncePerLifeOnEitherKindOfTower) {
    Effects w;
    w.items().adAS("yol (1)");
    EXPECT_EQ(w.single().Ad, 27);
    EXPECT_FLOAT_EQ(w.single().As, 1.2f);
    w.items().adAS("yol (1)");
    EXPECT_EQ(w.single().Ad, 27) << "the latch is spent";
    w.items().adAS("yol (2)");
    EXPECT_EQ(w.twin().Ad, 20) << "spent on the first tower, so not for the second either";

    // A fresh world has its latches unspent. Here adSlow and asSlow both still act, 20 to 27 and
    // 0.8 to 0.9, so neither spends the other's latch.
    Effects other;
    other.items().adSlow("yol (2)");
    other.items().asSlow("yol (2)");
    EXPECT_EQ(other.twin().Ad, 27);
    EXPECT_FLOAT_EQ(other.twin().As, 0.9f);
    other.items().adSlow("yol (1)");
    EXPECT_EQ(other.single().Ad, 10);

    Effects nobody;
    nobody.items().adAS("Nowhere");  // the latch goes even on a name that is no tower
    nobody.items().adAS("yol (1)");
    EXPECT_EQ(nobody.single().Ad, 10);

    Effects huge;
    // A flat 17, the gain seen from Ad 10, would give 2000000017 and still fit in an int. Reaching
    // the limit shows that the gain grows with Ad.
    huge.single().Ad = 2'000'000'000;
    huge.items().adAS("yol (1)");
    EXPECT_EQ(huge.single().Ad, 2147483647) << "saturates rather than wrapping";
}

TEST(ItemEffects, MarkersShrinkTheSingleTargetTowersChosenBarOnEveryCall) {
    Effects w;
    // Ten calls take 0.05 in total, 0.005 each; an operation with a latch would have stopped at
    // 0.995.
    for (int i = 0; i < 10; ++i) w.items().Poison("yol (1)");
    EXPECT_NEAR(w.marker(), 1 - 0.05f, 1e-5f);
    w.items().poisonOp("yol (1)");
    w.items().poiSlow("yol (1)");
    w.items().poiAD("yol (1)");
    w.items().poiAS("yol (1)");
    // The four calls together take 0.0725, leaving 0.8775. The comparison has a tolerance because
    // the scale is the result of many small float subtractions.
    EXPECT_NEAR(w.marker(), 1 - 0.05f - 0.025f - 0.0075f - 0.03f - 0.01f, 1e-5f);
    w.items().Poison("yol (2)");  // a two-barrel tower has no marker: nothing happens
    w.items().Poison("Nowhere");

    // The click passes the argument stored in the scene, "yol (1)". The result, 0.8725, also
    // proves that the two calls before it took nothing.
    w.tw.object("PoisonBut").get<Button>()->click();
    EXPECT_NEAR(w.marker(), 1 - 0.1225f - 0.005f, 1e-5f) << "a button calls it with its tower's name";
}

TEST(ItemEffects, SlowsActInsideTheirWindowThenCloseItForTheNextCall) {
    struct Case {
        const char* what;
        // The lambdas capture nothing, so they convert to plain function pointers.
        void (*call)(ItemEffects&);
        float window;
        // Both enemies start at speed 2. Most entries subtract a fixed amount, while slowOp brings
        // the speed to 0.
        float after_one_call;
    };
    const Case cases[] = {
        {"Slow", [](ItemEffects& e) { e.Slow(); }, 0.2f, 2 - 0.2f},
        {"slowOp", [](ItemEffects& e) { e.slowOp(); }, 0.2f, 0},
        {"poiSlow", [](ItemEffects& e) { e.poiSlow("yol (1)"); }, 0.25f, 2 - 0.25f},
        {"adSlow", [](ItemEffects& e) { e.adSlow("yol (1)"); }, 0.2f, 2 - 0.4f},
        {"asSlow", [](ItemEffects& e) { e.asSlow("yol (1)"); }, 0.2f, 2 - 0.4f},
    };
    for (const Case& c : cases) {
        Effects w;
        c.call(w.items());  // opens the window: t is 0, nothing slows yet
        EXPECT_FLOAT_EQ(w.speed(0), 2) << c.what;
        w.tw.step(6);  // 0.1 s in
        c.call(w.items());
        EXPECT_FLOAT_EQ(w.speed(0), c.after_one_call) << c.what;
        EXPECT_FLOAT_EQ(w.speed(1), c.after_one_call) << c.what;
        // For 0.2 s this is about 12 frames plus 2. The spare frames cover the truncating cast,
        // and the 6 frames already run come on top.
        w.tw.step(static_cast<int>(c.window / kFrame) + 2);  // past the window
        // The call inside the window changed the speeds, so they are put back to make an unwanted
        // slow visible.
        w.set_speeds(2);
        c.call(w.items());
        EXPECT_FLOAT_EQ(w.speed(0), 2) << c.what << ": past the window the speed is kept";
        // Three frames are 0.05 s, well inside any window here. Had the late call reopened the
        // window instead of just closing it, the next call would slow the enemies.
        w.tw.step(3);
        c.call(w.items());
        EXPECT_FLOAT_EQ(w.speed(0), 2) << c.what << ": a new window has opened, at t 0 again";
    }
}

TEST(ItemEffects, CriticalAnswersTenUntilTheAdSlowWindowOpens) {
    Effects w;
    EXPECT_EQ(w.items().Critical(), 10);
    // Only the total, 39, is checked, so a failure does not say which of the four answers changed.
    EXPECT_EQ(w.items().adItem() + w.items().adOp() + w.items().asItem() + w.items().asOp(), 5 + 20 + 10 + 4);
    w.items().adSlow("yol (1)");
    EXPECT_EQ(w.items().Critical(), 0);
}

}  // namespace
}  // namespace sg::testing
