// The projectile: its flight from the muzzle to the target in journeyLength / speed seconds, its
// removal on arrival or once the target is gone, and the one that never starts.
#include "towers/Bullet.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

// Loads a small JSON scene, steps it frame by frame and checks where the projectile is, or that it
// is gone. The fixture registers the Bullet type, builds the scene for a given speed and looks
// objects up by name again on each call. Expected positions are worked out from 60 frames per
// second: the path of 6 units at speed 30 takes 0.2 s, which is 12 frames. The frame that starts
// the flight covers no distance, so counts begin after it.
std::string num(double value) {
    char text[32];
    // Nine significant digits are enough for a float to survive the trip through JSON text
    // unchanged.
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// A muzzle at the origin, a target 6 along +z, and a projectile spawned 2 units to the side.
std::string flight_scene(float speed) {
    return R"js({"objects": [
        {"name": "Muzzle"},
        {"name": "Target", "position": [0, 0, 6]},
        {"name": "AllBullets(Clone)", "children": [
            {"name": "bulletT-1", "position": [2, 0, 0], "components": [{"Bullet": {"speed": )js" + num(speed) + R"js(,
                "startMarker": {"object": "Muzzle"}, "endMarker": {"object": "Target"}}}]}]}
    ]})js";
}

struct BulletTest : ::testing::Test {
    BulletTest() { tw.registry.add<Bullet>(); }
    void load(float speed = 30) { tw.load(flight_scene(speed)); }
    // Gives null once the projectile has been removed, which is how the tests see an arrival. Call
    // it again after each step rather than keeping the pointer.
    Object* projectile() { return tw.world->find("AllBullets(Clone)/bulletT-1"); }
    Object& target() { return tw.object("Target"); }

    TestWorld tw;
};

TEST_F(BulletTest, ReachesAStillTargetAfterDistanceOverSpeedAndGoes) {
    struct Case {
        float speed;
        int frames;  // from its first frame to the frame it arrives in
    };
    // Frames are 6 / speed * 60, so speed 6 needs 60. Keep the counts even, because the test
    // splits each flight in half.
    for (Case c : {Case{30, 12}, Case{60, 6}, Case{6, 60}}) {
        SCOPED_TRACE(c.speed);
        load(c.speed);
        tw.step();
        ASSERT_NE(projectile(), nullptr);
        const Bullet& flight = *projectile()->get<Bullet>();
        EXPECT_EQ(flight.x, 1);
        EXPECT_FLOAT_EQ(flight.journeyLength, 6);
        EXPECT_FLOAT_EQ(flight.startTime, static_cast<float>(tw.world->time().clock()));
        EXPECT_EQ(projectile()->position(), vec3(0)) << "the flight starts at the muzzle";

        tw.step(c.frames / 2);
        EXPECT_NEAR(projectile()->position().z, 3, 1e-3f) << "half way at half the time";
        // Stops one frame early: at speed 30 that is 6 + 5 = 11 of 12 frames, with z at 5.5.
        tw.step(c.frames / 2 - 1);
        ASSERT_NE(projectile(), nullptr) << "one frame short of the target";
        EXPECT_LT(projectile()->position().z, 6);
        tw.step();
        EXPECT_EQ(projectile(), nullptr);
    }
}

TEST_F(BulletTest, ATargetThatWalksAwayIsStillReachedInTheSameTime) {
    load(30);
    tw.step();
    for (int frame = 0; frame < 11; ++frame) {
        target().translate(vec3(0, 0, 0.5f));
        tw.step();
        ASSERT_NE(projectile(), nullptr);
        // Progress is the share of the original time, applied to where the target is now. At frame
        // 5 the target is at 9 and half the time has gone, so z is 4.5.
        EXPECT_NEAR(projectile()->position().z, target().position().z * (frame + 1) / 12.0f, 1e-3f);
    }
    target().translate(vec3(0, 0, 0.5f));
    tw.step();
    EXPECT_EQ(projectile(), nullptr);
}

TEST_F(BulletTest, AProjectileInFlightGoesTheFrameAfterItsTargetWent) {
    load(30);
    tw.step(3);
    tw.world->destroy(target());
    tw.step();
    ASSERT_NE(projectile(), nullptr) << "the target is still there in the frame it is removed";
    tw.step();
    EXPECT_EQ(projectile(), nullptr);
}

TEST_F(BulletTest, AProjectileWhoseTargetWentBeforeItsFirstFrameStaysWhereItWasSpawned) {
    load(30);
    // held back (a hidden object gets no calls) until its target is gone
    tw.object("AllBullets(Clone)/bulletT-1").set_active(false);
    tw.world->destroy(target());
    // Lets the removal take effect while the projectile is still hidden, so its first frame finds
    // no target.
    tw.step();
    tw.object("AllBullets(Clone)/bulletT-1").set_active(true);
    tw.step(120);
    ASSERT_NE(projectile(), nullptr);
    EXPECT_EQ(projectile()->get<Bullet>()->x, 0);
    EXPECT_EQ(projectile()->position(), vec3(2, 0, 0));
}

TEST_F(BulletTest, AMuzzleStandingOnItsTargetArrivesAtOnce) {
    load(30);
    // The path now has length 0, which has to count as arrived in the first frame.
    tw.object("Muzzle").set_position(vec3(0, 0, 6));
    tw.step();
    EXPECT_EQ(projectile(), nullptr);
}

TEST_F(BulletTest, WhilePausedItStandsStill) {
    load(30);
    tw.step(3);
    const vec3 held = projectile()->position();
    tw.world->time().set_speed(0);
    // A full second of frames, five times the flight, so a clock that kept running would show.
    tw.step(60);
    ASSERT_NE(projectile(), nullptr);
    EXPECT_EQ(projectile()->position(), held);
    tw.world->time().set_speed(1);
    // Two frames of flight were done before the pause, and these ten complete the twelve.
    tw.step(10);
    EXPECT_EQ(projectile(), nullptr);
}

}  // namespace
}  // namespace sg::testing
