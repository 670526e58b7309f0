// Thunder's flash: a bolt's arrival lights the sky, the ambient light and the sun for a moment
// and puts every one of them back exactly, however many bolts fall and even while the game is
// paused; bolts close together make one flash.
#include "presentation/SkyFlash.h"

#include <gtest/gtest.h>

#include "platform/rendering.h"
#include "presentation/StrikeFlash.h"
#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

constexpr const char* kScene = R"js({"objects": [
    {"name": "Environment", "components": [{"Environment": {"sky_top": [0.3, 0.5, 0.8, 1], "sky_ambient": [0.5, 0.5, 0.6, 1]}}]},
    {"name": "Directional Light", "components": [{"Light": {"directional": true, "intensity": 0.85}}]},
    {"name": "SkyFlash", "components": [{"SkyFlash": {"seconds": 0.3, "rest": 0.7}}]},
    {"name": "Bolt", "active": false, "components": [{"StrikeFlash": {}}]}
]})js";

struct SkyFlashTest : ::testing::Test {
    SkyFlashTest() {
        tw.registry.add<SkyFlash>();
        tw.registry.add<StrikeFlash>();
        tw.load(kScene);
        tw.step();
    }
    Environment& air() { return *tw.object("Environment").get<Environment>(); }
    float sun() { return tw.object("Directional Light").get<Light>()->intensity; }
    SkyFlash& flash() { return *tw.object("SkyFlash").get<SkyFlash>(); }
    void bolt() {
        Object& original = tw.object("Bolt");
        Object* copy = tw.world->spawn(original, vec3(0), quat(1, 0, 0, 0));
        copy->set_active(true);
        tw.step();
    }
    void expect_as_before() {
        EXPECT_EQ(air().sky_top, vec4(0.3f, 0.5f, 0.8f, 1));
        EXPECT_EQ(air().sky_ambient, vec4(0.5f, 0.5f, 0.6f, 1));
        EXPECT_FLOAT_EQ(sun(), 0.85f);
    }
    TestWorld tw;
};

TEST_F(SkyFlashTest, ABoltLightsTheSkyTheAirAndTheSunAndTheyComeBackExactly) {
    bolt();
    EXPECT_TRUE(flash().flashing());
    EXPECT_GT(air().sky_top.x, 0.5f);
    EXPECT_GT(air().sky_ambient.x, 0.9f);
    EXPECT_GT(sun(), 1.5f);
    EXPECT_EQ(air().sky_top.w, 1) << "the sky stays opaque";
    tw.run_seconds(0.35f);
    EXPECT_FALSE(flash().flashing());
    expect_as_before();
}

TEST_F(SkyFlashTest, BoltsCloseTogetherMakeOneFlashAndNoneLeavesTheSkyBrighter) {
    bolt();
    tw.run_seconds(0.2f);
    bolt();  // within the rest: the first flash runs on and ends on time
    tw.run_seconds(0.15f);
    EXPECT_FALSE(flash().flashing());
    expect_as_before();
    tw.run_seconds(0.4f);
    for (int i = 0; i < 30; ++i) {  // a rain of bolts, every 0.1 s, flashing now and then
        bolt();
        tw.run_seconds(0.1f);
    }
    tw.run_seconds(0.4f);
    expect_as_before();
}

TEST_F(SkyFlashTest, AFlashEndsWhileTheGameIsPaused) {
    bolt();
    tw.world->time().set_speed(0);
    tw.run_seconds(0.35f);
    EXPECT_FALSE(flash().flashing());
    expect_as_before();
}

}  // namespace
}  // namespace sg::testing
