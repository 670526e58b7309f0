// The thunder bolt: its far end on the ground, drawn once, and the line redrawn to it from its own
// object.
#include "towers/Thunder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/random.h"
#include "tests/engine/ScriptedRandom.h"
#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

// The bolt starts from this object's position, and Thunder shares the object with the LineStrip it
// draws into.
constexpr const char* kScene = R"js({"objects": [
    {"name": "Sky", "position": [3, 40, 110], "components": [{"Thunder": {}}, {"LineStrip": {}}]}
]})js";

struct ThunderTest : ::testing::Test {
    ThunderTest() { tw.registry.add<Thunder>(); }
    Thunder& bolt() { return *tw.object("Sky").get<Thunder>(); }
    LineStrip& line() { return *tw.object("Sky").get<LineStrip>(); }

    TestWorld tw;
};

TEST_F(ThunderTest, TheFarEndIsOnTheGroundInWholeUnitsWithZDrawnFirst) {
    struct Case {
        int z, x;
    };
    // The cases are the two extreme corners and a point between. The upper bounds asked for, 125
    // and 25, are themselves never drawn, so 124 and 24 are the largest results.
    for (Case c : {Case{100, -5}, Case{124, 24}, Case{111, 0}}) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.z));
        ScriptedRandom scripted;
        // Numbers are handed out in the order listed, so z comes first here; swapping the two
        // draws in the bolt would swap the coordinates.
        scripted.next = {c.z, c.x};
        tw.world->set_random(&scripted);
        tw.load(kScene);
        tw.step();
        ASSERT_EQ(scripted.asked.size(), 2u);
        EXPECT_EQ(scripted.asked[0], std::make_pair(100, 125));
        EXPECT_EQ(scripted.asked[1], std::make_pair(-5, 25));
        EXPECT_EQ(bolt().EndMarker, vec3(static_cast<float>(c.x), 0, static_cast<float>(c.z)));
        // The scripted source dies at the end of this pass while the world lives on, so the world
        // must be pointed back at a source that outlives it.
        tw.world->set_random(&tw.random);
    }
}

TEST_F(ThunderTest, WithRealRandomNumbersTheFarEndStaysInItsField) {
    // Loading the scene again gives a new bolt with a fresh draw, so the bounds are tried on fifty
    // ends.
    for (int run = 0; run < 50; ++run) {
        tw.load(kScene);
        tw.step();
        const vec3 end = bolt().EndMarker;
        EXPECT_EQ(end.y, 0);
        EXPECT_EQ(end.x, std::floor(end.x));
        EXPECT_EQ(end.z, std::floor(end.z));
        EXPECT_GE(end.x, -5);
        EXPECT_LE(end.x, 24);
        EXPECT_GE(end.z, 100);
        EXPECT_LE(end.z, 124);
    }
}

TEST_F(ThunderTest, TheLineRunsFromItsOwnObjectToTheFixedEndAndTheEndNeverMoves) {
    ScriptedRandom scripted;
    scripted.next = {120, 3};
    tw.world->set_random(&scripted);
    tw.load(kScene);
    tw.step(4);  // more than 0.05 s gathered: one redraw
    // With five points, index 0 is the object's end and index 4 the ground end.
    ASSERT_EQ(line().points.size(), 5u);
    EXPECT_EQ(line().points[0], vec3(3, 40, 110));
    EXPECT_EQ(line().points[4], vec3(3, 0, 120));
    // the ends do not jitter; the texture repeats once per fifth of the bolt
    const float length = glm::distance(vec3(3, 40, 110), vec3(3, 0, 120));
    // The ends differ by 40 in height and 10 in z, so the length is the root of 1700, about 41.23.
    // That makes the texture scale about 8.25 and the randomness about 0.82.
    EXPECT_FLOAT_EQ(line().texture_transform("_MainTex").scale.x, length / 5);
    EXPECT_FLOAT_EQ(bolt().randomness, length / 50);
    // Sixty more frames leave time for many redraws, yet none of them may move the end or take
    // another number from this source.
    tw.step(60);
    EXPECT_EQ(bolt().EndMarker, vec3(3, 0, 120));
    EXPECT_EQ(scripted.asked.size(), 2u) << "drawn once, on the first frame";
    tw.world->set_random(&tw.random);
}

}  // namespace
}  // namespace sg::testing
