// The effect remover: its object goes one second of game time after the object's first frame.
#include "powers/Destroy.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

// Sparks shown from the start, with a child, and an effect that starts hidden.
constexpr const char* kScene = R"js({"objects": [
    {"name": "Sparks", "components": [{"Destroy": {}}], "children": [{"name": "Spark"}]},
    {"name": "Later", "active": false, "components": [{"Destroy": {}}]},
    {"name": "Ground"}
]})js";

struct DestroyTest : ::testing::Test {
    DestroyTest() {
        tw.registry.add<Destroy>();
        tw.load(kScene);
    }
    bool exists(const char* path) { return tw.world->find_any(path) != nullptr; }
    double clock() { return tw.world->time().clock(); }
    // Steps until the object is gone; the game clock of that frame, or -1 if it is still there
    // after `frames` frames.
    double clock_when_gone(const char* path, int frames = 600) {
        for (int n = 0; n < frames; ++n) {
            tw.step();
            if (!exists(path)) return clock();
        }
        return -1;
    }

    TestWorld tw;
};

constexpr double kFrame = 1.0 / 60;

TEST_F(DestroyTest, TheObjectGoesWithItsChildrenOneSecondOfGameTimeAfterItsFirstFrame) {
    for (float speed : {1.0f, 3.0f, 0.5f}) {
        SCOPED_TRACE(speed);
        tw.load(kScene);
        tw.world->time().set_speed(speed);
        tw.step();  // the first frame
        const double first = clock();
        const double gone = clock_when_gone("Sparks");
        ASSERT_GT(gone, 0);
        EXPECT_GE(gone - first, 1 - 1e-6);
        EXPECT_LT(gone - first, 1 + kFrame * speed + 1e-6) << "in the frame the second is up";
        EXPECT_FALSE(exists("Sparks/Spark"));
        EXPECT_TRUE(exists("Ground"));
    }
    tw.world->time().set_speed(1);
}

TEST_F(DestroyTest, APausedGameHoldsIt) {
    tw.world->time().set_speed(0);
    tw.step(600);  // ten seconds of real time, none of game time
    EXPECT_TRUE(exists("Sparks"));

    tw.world->time().set_speed(1);
    tw.run_seconds(0.5f);
    tw.world->time().set_speed(0);  // paused halfway
    tw.step(300);
    EXPECT_TRUE(exists("Sparks"));

    tw.world->time().set_speed(1);
    const double resumed = clock();
    const double gone = clock_when_gone("Sparks");
    ASSERT_GT(gone, 0);
    EXPECT_NEAR(gone - resumed, 0.5, kFrame + 1e-6) << "only the rest of the second";
}

TEST_F(DestroyTest, TheSecondStartsWhenTheObjectIsFirstShownOrSpawned) {
    tw.run_seconds(2);
    EXPECT_FALSE(exists("Sparks"));
    EXPECT_TRUE(exists("Later")) << "a hidden object has not had its first frame";

    tw.object("Later").set_active(true);
    Object* effect = tw.world->spawn(tw.object("Later"), vec3(1, 0, 0), quat(1, 0, 0, 0));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->name(), "Later(Clone)");
    tw.step();
    const double first = clock();
    const double gone = clock_when_gone("Later");
    ASSERT_GT(gone, 0);
    EXPECT_NEAR(gone - first, 1, kFrame + 1e-6);
    EXPECT_FALSE(exists("Later(Clone)")) << "the copy started in the same frame";
}

}  // namespace
}  // namespace sg::testing
