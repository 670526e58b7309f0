// A tower's looks: its base's model follows its level, and a shot kicks its barrel back and shows
// its muzzle flash for a moment, after which both are as they were.
#include "presentation/TowerLook.h"

#include <gtest/gtest.h>

#include "economy/HitPoint.h"
#include "platform/rendering.h"
#include "towers/KuleHit.h"
#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

constexpr const char* kScene = R"js({"objects": [
    {"name": "Tower", "components": [
        {"HitPoint": {}}, {"KuleHit": {"PlatformUst": {"object": "Tower/Top"}}},
        {"TowerLook": {"base": {"object": "Tower/Base"}, "models": ["b1", "b2", "b3"],
                       "barrels": [{"object": "Tower/Top/Barrel"}], "flashes": [{"object": "Tower/Top/Flash"}],
                       "kickAxis": [0, 0, 1], "kick": 0.2, "seconds": 0.2}}], "children": [
        {"name": "Base", "components": [{"Renderer": {"model": "b1"}}]},
        {"name": "Top", "children": [
            {"name": "Barrel", "position": [0, 0, 0.5], "components": [{"Renderer": {}}]},
            {"name": "Flash"}
        ]}
    ]}
]})js";

struct TowerLookTest : ::testing::Test {
    TowerLookTest() {
        tw.registry.add<HitPoint>();
        tw.registry.add<KuleHit>();
        tw.registry.add<TowerLook>();
        tw.load(kScene);
        tw.step();
    }
    TestWorld tw;
};

TEST_F(TowerLookTest, TheBaseShowsTheModelOfTheTowersLevel) {
    HitPoint& level = *tw.object("Tower").get<HitPoint>();
    const Renderer& base = *tw.object("Tower/Base").get<Renderer>();
    for (auto [at, model] : {std::pair{HitPoint::Level2, "b2"}, {HitPoint::Level3, "b3"}, {HitPoint::Level1, "b1"}}) {
        level.currentLevel = at;
        tw.step();
        EXPECT_EQ(base.model, model);
    }

    // the renderer it keeps goes with its base: another base, or one made again in its place
    TowerLook& look = *tw.object("Tower").get<TowerLook>();
    look.base = &tw.object("Tower/Top/Barrel");
    level.currentLevel = HitPoint::Level2;
    tw.step();
    EXPECT_EQ(tw.object("Tower/Top/Barrel").get<Renderer>()->model, "b2");
    EXPECT_EQ(base.model, "b1");
    tw.world->destroy(tw.object("Tower/Top/Barrel"));
    tw.step();
    Object* again = tw.world->create("Barrel", &tw.object("Tower/Top"));
    const Renderer& renderer = again->add<Renderer>();
    look.base = again;
    tw.step();
    EXPECT_EQ(renderer.model, "b2");
}

TEST_F(TowerLookTest, AShotKicksTheBarrelBackAndFlashesForAMoment) {
    Object& barrel = tw.object("Tower/Top/Barrel");
    Object& flash = tw.object("Tower/Top/Flash");
    EXPECT_FALSE(flash.active_self()) << "no flash before a shot";
    tw.object("Tower").get<KuleHit>()->timeStart = false;  // it has just fired
    tw.step();
    EXPECT_LT(barrel.local_position().z, 0.5f - 0.1f);
    EXPECT_TRUE(flash.active_self());
    tw.run_seconds(0.3f);
    EXPECT_NEAR(barrel.local_position().z, 0.5f, 1e-5);
    EXPECT_FALSE(flash.active_self());
}

}  // namespace
}  // namespace sg::testing
