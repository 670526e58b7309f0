// An enemy's hit flash and kill puff: the shown look brightens for a moment at each loss of health
// and comes back, and the puff is left once, where the enemy last stood, not where its death
// moved it (below the ground).
#include "presentation/HitFlash.h"

#include <gtest/gtest.h>

#include "enemies/EnemyHealth.h"
#include "platform/rendering.h"
#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

constexpr const char* kScene = R"js({"objects": [
    {"name": "Puff", "active": false},
    {"name": "Enemy", "position": [3, 0, 7], "components": [
        {"EnemyHealth": {"LevelOneEnemyHealth": 30}},
        {"HitFlash": {"puff": {"object": "Puff"}, "seconds": 0.1, "brightness": 2}}], "children": [
        {"name": "0", "active": false, "children": [{"name": "Body", "components": [{"Renderer": {}}]}]},
        {"name": "1", "children": [{"name": "Body", "components": [{"Renderer": {}}]}]}
    ]}
]})js";

struct HitFlashTest : ::testing::Test {
    HitFlashTest() {
        tw.registry.add<EnemyHealth>();
        tw.registry.add<HitFlash>();
        tw.load(kScene);
        tw.step();
    }
    float glow() { return tw.object("Enemy/1/Body").get<Renderer>()->color.x; }
    EnemyHealth& health() { return *tw.object("Enemy").get<EnemyHealth>(); }
    int puffs() {
        int n = 0;
        for (const Object* root : tw.world->roots())
            if (root->name() == "Puff(Clone)") ++n;
        return n;
    }
    TestWorld tw;
};

TEST_F(HitFlashTest, TheShownLookFlashesAtAHitAndComesBack) {
    EXPECT_FLOAT_EQ(glow(), 1);
    health().Health(20);
    tw.step();
    EXPECT_FLOAT_EQ(glow(), 2);
    EXPECT_FLOAT_EQ(tw.object("Enemy/0/Body").get<Renderer>()->color.x, 1) << "the hidden look is left alone";
    tw.run_seconds(0.15f);
    EXPECT_FLOAT_EQ(glow(), 1);
    tw.run_seconds(0.5f);
    EXPECT_FLOAT_EQ(glow(), 1) << "no loss, no flash";
}

TEST_F(HitFlashTest, AKillLeavesOnePuffWhereTheEnemyStood) {
    health().Health(0);
    tw.step(3);
    ASSERT_EQ(puffs(), 1);
    for (const Object* root : tw.world->roots())
        if (root->name() == "Puff(Clone)") {
            EXPECT_NEAR(root->position().x, 3, 1e-4);
            EXPECT_NEAR(root->position().y, 0.5f, 1e-4) << "above the ground it stood on";
            EXPECT_NEAR(root->position().z, 7, 1e-4);
        }
}

}  // namespace
}  // namespace sg::testing
