// Enemy movement along the path: walking, the start of the first wave, the direction markers and
// the slows towers put on an enemy.
#include "enemies/Turner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "battle/GameManager.h"
#include "battle/StartBut.h"
#include "enemies/EnemyHealth.h"
#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

constexpr float kStep = 1.0f / 60.0f;

struct Battle {
    bool started = true;   // StartBut.start, as after the first wave start
    float speed = 1;       // the enemy's speed, as the spawner sets it
    std::string tutorial;  // "", "shown" or "hidden": a "TutorialManager" object
    std::string extra;     // more objects, each followed by a comma
    bool collider = true;  // the enemy's own box; without it the enemy is built with none

    Battle& not_started() {
        started = false;
        return *this;
    }
    Battle& at_speed(float value) {
        speed = value;
        return *this;
    }
    Battle& without_collider() {
        collider = false;
        return *this;
    }
    Battle& with(std::string objects) {
        extra = std::move(objects);
        return *this;
    }
};

std::string battle_scene(const Battle& b) {
    std::string tutorial;
    if (!b.tutorial.empty())
        tutorial = R"js({"name": "TutorialManager", "active": )js" + std::string(b.tutorial == "shown" ? "true" : "false") + "},";
    return R"js({"objects": [
        {"name": "GameManager", "components": [{"GameManager": {}}]},
        {"name": "StartButton", "components": [{"StartBut": {"start": )js" + std::string(b.started ? "true" : "false") + R"js(}}]},
        )js" + tutorial + b.extra + R"js(
        {"name": "AllEnemies", "children": [
            {"name": "Enemy(0)", "tag": "Enemy", "components": [
                {"Turner": {"speed": )js" + std::to_string(b.speed) + R"js(}},
                {"EnemyHealth": {"LevelOneEnemyHealth": 1000}},
                {"SoundSource": {}},
                {"Body": {"kinematic": true, "use_gravity": false}})js" + std::string(b.collider ? R"js(,
                {"BoxCollider": {}})js" : "") + R"js(
            ], "children": [
                {"name": "SnowEffect", "active": false},
                {"name": "PoisonEffect", "active": false}
            ]}
        ]}
    ]})js";
}

struct TurnerTest : ::testing::Test {
    TurnerTest() {
        tw.registry.add<GameManager>();
        tw.registry.add<StartBut>();
        tw.registry.add<Turner>();
        tw.registry.add<EnemyHealth>();
    }
    void load(const Battle& b) { tw.load(battle_scene(b)); }
    Object& enemy() { return tw.object("AllEnemies/Enemy(0)"); }
    Turner& turner() { return *enemy().get<Turner>(); }
    Object& snow() { return tw.object("AllEnemies/Enemy(0)/SnowEffect"); }

    TestWorld tw;
};

// Angles compared on the circle, so 359.9999 reads as 0.
float angle_gap(float a, float b) {
    float gap = std::fmod(std::fabs(a - b), 360.0f);
    return std::fmin(gap, 360.0f - gap);
}

TEST_F(TurnerTest, WalksAlongPlusZAtItsSpeedTimesTheGameSpeed) {
    struct Case {
        float game_speed;
        float expected_z_after_one_second;
    };
    for (Case c : {Case{1, 1}, Case{3, 3}, Case{0, 0}}) {
        SCOPED_TRACE(c.game_speed);
        load(Battle());
        tw.world->time().set_speed(c.game_speed);
        tw.step();
        EXPECT_NEAR(enemy().position().z, kStep * c.game_speed, 1e-6f) << "one frame's step, in the first frame";
        tw.step(59);
        EXPECT_NEAR(enemy().position().z, c.expected_z_after_one_second, 1e-4f);
        EXPECT_FLOAT_EQ(enemy().position().x, 0);
        EXPECT_FLOAT_EQ(enemy().position().y, 0);
        tw.world->time().set_speed(1);
    }
}

TEST_F(TurnerTest, WalksOnlyOnceAWaveWasStartedOrWhileTheTutorialRuns) {
    struct Case {
        bool started;
        const char* tutorial;
        bool walks;
    };
    for (Case c : {Case{false, "", false}, Case{true, "", true}, Case{false, "shown", true},
                   Case{false, "hidden", false}}) {
        SCOPED_TRACE(std::string(c.started ? "started" : "not started") + ", tutorial " + c.tutorial);
        Battle battle;
        battle.started = c.started;
        battle.tutorial = c.tutorial;
        load(battle);
        tw.step(60);
        EXPECT_NEAR(enemy().position().z, c.walks ? 1.0f : 0.0f, 1e-4f);
    }
}

TEST_F(TurnerTest, AHeadingOutsideTheTableStandsStill) {
    for (const char* word : {"stop", "up", "Forward", ""}) {
        SCOPED_TRACE(word);
        load(Battle());
        tw.step();
        vec3 before = enemy().position();
        turner().way = word;
        tw.step(60);
        EXPECT_EQ(enemy().position(), before);
        EXPECT_EQ(turner().way, word);
    }
}

TEST_F(TurnerTest, TheFirstFrameTakesTheOwnSpeedAndFacesForward) {
    tw.load(R"js({"objects": [
        {"name": "AllEnemies", "children": [
            {"name": "Enemy(0)", "rotation": [0, 135, 0], "components": [{"Turner": {"speed": 1.5, "way": "back"}}]}
        ]}
    ]})js");
    tw.step();
    EXPECT_FLOAT_EQ(turner().tempSpeed, 1.5f);
    EXPECT_EQ(turner().way, "forward");
    EXPECT_LT(angle_gap(enemy().euler_angles().y, 0), 1e-3f);
    EXPECT_EQ(turner().slowEffect, nullptr) << "an enemy without the effect child simply has none";
    EXPECT_NEAR(enemy().position().z, 0, 1e-6f) << "no start button: no wave has started";
}

TEST_F(TurnerTest, FollowsTheGameManagersSoundSwitch) {
    load(Battle());
    tw.step();
    auto* manager = tw.object("GameManager").get<GameManager>();
    auto* sound = enemy().get<SoundSource>();
    for (bool on : {false, true, false}) {
        manager->gameSound = on;
        tw.step();
        EXPECT_EQ(sound->mute, !on);
    }
}

// Each marker shows up against an enemy that already faces 45°, which no marker gives: the new
// facing must be set, not added. The game has not started, so the only step is the marker's own.
TEST_F(TurnerTest, EachMarkerSetsHeadingAndFacingAndStepsAtOnce) {
    struct Case {
        const char* marker;
        const char* way;
        float facing;
        vec3 step;
    };
    const Case cases[] = {
        {"for1", "right", 90, {1, 0, 0}},     {"right1", "forward", 0, {0, 0, 1}},
        {"back1", "left", 270, {-1, 0, 0}},   {"for2", "forward", 0, {0, 0, 1}},
        {"right2", "right", 90, {1, 0, 0}},   {"back2", "back", 180, {0, 0, -1}},
        {"back3", "left", 270, {-1, 0, 0}},   {"Rock", "forward", 45, {0, 0, 0}},
        {"for1 ", "forward", 45, {0, 0, 0}},  {"For1", "forward", 45, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.marker + "\"");
        load(Battle().not_started().at_speed(1.5f).with(std::string(R"js({"name": ")js") + c.marker +
                                                        R"js(", "active": false, "components": [{"BoxCollider": {}}]},)js"));
        tw.step();
        enemy().set_euler_angles(vec3(0, 45, 0));
        tw.object(c.marker).set_active(true);
        tw.step();
        EXPECT_EQ(turner().way, c.way);
        EXPECT_LT(angle_gap(enemy().euler_angles().y, c.facing), 1e-3f) << enemy().euler_angles().y;
        vec3 moved = enemy().position();
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(moved[axis], c.step[axis] * 1.5f * kStep, 1e-6f) << axis;
    }
}

// A bit of the path: forward into "for1", right along x into "right1", forward again.
TEST_F(TurnerTest, FollowsTheMarkerChain) {
    load(Battle().with(R"js(
        {"name": "for1", "position": [0, 0, 3], "components": [{"BoxCollider": {}}]},
        {"name": "right1", "position": [3, 0, 2], "components": [{"BoxCollider": {}}]},)js"));
    tw.run_seconds(1.5f);
    EXPECT_EQ(turner().way, "forward");
    tw.run_seconds(1.0f);
    EXPECT_EQ(turner().way, "right");
    EXPECT_LT(angle_gap(enemy().euler_angles().y, 90), 1e-3f);
    float z_at_turn = enemy().position().z;
    EXPECT_NEAR(z_at_turn, 2.0f, 0.05f);
    tw.run_seconds(2.0f);
    EXPECT_EQ(turner().way, "forward");
    EXPECT_LT(angle_gap(enemy().euler_angles().y, 0), 1e-3f);
    EXPECT_NEAR(enemy().position().x, 2.0f, 0.05f);
    EXPECT_GT(enemy().position().z, z_at_turn + 0.5f);
}

// The same bit of path with thin markers, walked at steps from a sixtieth of a unit up to one
// longer than the whole stretch: the enemy turns at each marker, at the place where its front
// first touches it, whatever the step.
TEST_F(TurnerTest, TurnsAtEveryMarkerHoweverLongTheStep) {
    struct Case {
        float speed;
        float frame_time;
    };
    for (Case c : {Case{1, kStep}, Case{30, 0.1f}, Case{200, 0.1f}, Case{75 * 3, kStep}}) {
        SCOPED_TRACE("speed " + std::to_string(c.speed) + ", frames of " + std::to_string(c.frame_time) + " s");
        load(Battle().at_speed(c.speed).with(R"js(
            {"name": "for1", "position": [0, 0, 3], "components": [{"BoxCollider": {"size": [1.6, 1, 0.2]}}]},
            {"name": "right1", "position": [3, 0, 3], "components": [{"BoxCollider": {"size": [0.2, 1, 1.6]}}]},)js"));
        // the enemy's unit box first touches a marker 2.9 from the start of its stretch: its centre at 2.4
        float turned_at_z = -1;
        for (int frame = 0; frame < 2000; ++frame) {
            tw.step(1, c.frame_time);
            if (turned_at_z < 0 && turner().way == "right") turned_at_z = enemy().position().z;
            if (turned_at_z >= 0 && turner().way == "forward") break;
        }
        EXPECT_NEAR(turned_at_z, 2.4f, 0.03f);
        EXPECT_EQ(turner().way, "forward");
        EXPECT_NEAR(enemy().position().x, 2.4f, 0.03f) << "turned again at the second marker";
    }
}

// An enemy given its box only after its first frame still stops its long steps at a marker: the
// box it measures a step with is the one it has now, not the none it had then.
TEST_F(TurnerTest, ABoxGivenAfterTheFirstFrameStillStopsALongStepAtTheMarker) {
    load(Battle().at_speed(200).without_collider().with(R"js(
        {"name": "for1", "position": [0, 0, 3], "components": [{"BoxCollider": {"size": [1.6, 1, 0.2]}}]},)js"));
    tw.step(1, 0);  // the first frame, at game time 0: nothing moves
    ASSERT_EQ(enemy().position(), vec3(0));
    enemy().add<BoxCollider>();
    for (int frame = 0; frame < 5 && turner().way == "forward"; ++frame) tw.step(1, 0.1f);
    EXPECT_EQ(turner().way, "right");
    EXPECT_NEAR(enemy().position().z, 2.4f, 0.03f);
}

TEST_F(TurnerTest, EachSlowLastsTwoSecondsThenRestoresItsOwnSpeed) {
    struct Case {
        bool Turner::*flag;
        const char* name;
        float during;
        float after;
    };
    for (const Case& c : {Case{&Turner::Slow, "Slow", 0.2f, 1.3f}, Case{&Turner::SlowOP, "SlowOP", 0.2f, 1.5f},
                          Case{&Turner::Slowyan, "Slowyan", 0.75f, 1.5f}}) {
        SCOPED_TRACE(c.name);
        load(Battle().at_speed(1.5f));
        tw.step();
        turner().*c.flag = true;
        tw.step();
        EXPECT_FALSE(turner().*c.flag) << "the request is taken";
        EXPECT_FLOAT_EQ(turner().speed, c.during);
        EXPECT_TRUE(snow().active());
        tw.step(119);
        EXPECT_FLOAT_EQ(turner().speed, c.during);
        EXPECT_TRUE(snow().active());
        tw.step();
        EXPECT_FLOAT_EQ(turner().speed, c.after);
        EXPECT_FALSE(snow().active());
        tw.run_seconds(3);
        EXPECT_FLOAT_EQ(turner().speed, c.after) << "for good";
    }
}

TEST_F(TurnerTest, ASlowedEnemyWalksAtTheSlowSpeed) {
    load(Battle().at_speed(1.5f));
    tw.step();
    turner().Slowyan = true;
    tw.step();  // the step of this frame comes before the slow takes hold
    float z = enemy().position().z;
    tw.step(60);
    EXPECT_NEAR(enemy().position().z - z, 0.75f, 1e-4f);
}

TEST_F(TurnerTest, SlowAndSlowyanAskedTogetherRunOneAfterTheOther) {
    load(Battle().at_speed(1.5f));
    tw.step();
    turner().Slow = true;
    turner().Slowyan = true;
    tw.step();
    EXPECT_FLOAT_EQ(turner().speed, 0.2f) << "the first routine takes Slow";
    EXPECT_TRUE(turner().Slowyan) << "and leaves Slowyan for the next one";
    tw.step();
    EXPECT_FLOAT_EQ(turner().speed, 0.75f);
    EXPECT_FALSE(turner().Slowyan);
    tw.step(118);
    EXPECT_FLOAT_EQ(turner().speed, 0.75f);
    tw.step();
    EXPECT_FLOAT_EQ(turner().speed, 1.3f) << "the first slow ends";
    EXPECT_FALSE(snow().active()) << "and hides the effect";
    tw.step();
    EXPECT_FLOAT_EQ(turner().speed, 1.5f) << "the slow that ends last decides";
}

TEST_F(TurnerTest, SlowTimersStandStillWhileTheGameIsPaused) {
    load(Battle().at_speed(1.5f));
    tw.step();
    tw.world->time().set_speed(0);
    turner().SlowOP = true;
    tw.step();
    EXPECT_FLOAT_EQ(turner().speed, 0.2f);
    tw.run_seconds(5);
    EXPECT_FLOAT_EQ(turner().speed, 0.2f);
    tw.world->time().set_speed(1);
    tw.step(119);
    EXPECT_FLOAT_EQ(turner().speed, 0.2f);
    tw.step();
    EXPECT_FLOAT_EQ(turner().speed, 1.5f);
}

}  // namespace
}  // namespace sg::testing
