// The selection marker: over the selected tower it rises 2, bobs ten times by 0.5 over ten seconds
// and is parked out of sight; it follows a new selection and ignores the same one.
#include "economy/SelectCone.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/EnemyNumber.h"
#include "battle/GameManager.h"
#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

constexpr const char* kScene = R"js({"objects": [
    {"name": "GameManager", "components": [{"GameManager": {}}], "children": [
        {"name": "EnemyScript", "components": [{"EnemyNumber": {}}]}
    ]},
    {"name": "Place", "children": [{"name": "yol (184)", "position": [40, 0, 40]}]},
    {"name": "AllTowers", "children": [
        {"name": "yol (184)", "position": [3, 0.4, 7]},
        {"name": "yol (171)", "position": [-6, 0.4, 2]}
    ]},
    {"name": "Marker", "position": [0, -10, 0], "components": [{"SelectCone": {}}]}
]})js";

struct MarkerTest : ::testing::Test {
    MarkerTest() {
        tw.registry.add<GameManager>();
        tw.registry.add<EnemyNumber>();
        tw.registry.add<SelectCone>();
        tw.load(kScene);
        tw.step();
    }
    void select(const char* tower) { tw.object("GameManager").get<GameManager>()->tempTowerName = tower; }
    vec3 marker() { return tw.object("Marker").position(); }
    SelectCone& cone() { return *tw.object("Marker").get<SelectCone>(); }

    TestWorld tw;
};

void expect_near(vec3 actual, vec3 expected) { EXPECT_LT(glm::distance(actual, expected), 1e-4f) << actual.x << ", " << actual.y << ", " << actual.z; }

TEST_F(MarkerTest, WithNothingSelectedTheMarkerStaysWhereItIs) {
    tw.run_seconds(2);
    expect_near(marker(), vec3(0, -10, 0));
    EXPECT_EQ(cone().x, 0);
    EXPECT_FALSE(cone().transformTower);
}

TEST_F(MarkerTest, RisesOverTheTowerBobsTenTimesThenParks) {
    select("yol (184)");
    tw.step();
    EXPECT_TRUE(cone().transformTower == &tw.object("AllTowers/yol (184)")) << "the tower, not the pad of its name";
    EXPECT_EQ(cone().x, 1);
    // raised by 2, and the first bob up at once
    std::vector<float> heights;
    for (int half = 0; half < 20; ++half) {
        heights.push_back(marker().y);
        EXPECT_FLOAT_EQ(marker().x, 3);
        EXPECT_FLOAT_EQ(marker().z, 7);
        tw.run_seconds(0.5f);
    }
    for (std::size_t half = 0; half < heights.size(); ++half)
        EXPECT_NEAR(heights[half], half % 2 == 0 ? 2.9f : 2.4f, 1e-4f) << "half second " << half;
    expect_near(marker(), vec3(0, -10, 0));

    // the same selection does not start it again
    tw.run_seconds(3);
    expect_near(marker(), vec3(0, -10, 0));
}

TEST_F(MarkerTest, ANewSelectionIsFollowedOnTheSecondFrameAndTheOldBobbingStillParksIt) {
    select("yol (184)");
    tw.step();
    tw.run_seconds(4);

    select("yol (171)");
    tw.step();
    EXPECT_FLOAT_EQ(marker().x, 3) << "this frame only notices the change";
    EXPECT_EQ(cone().x, 0);
    tw.step();
    EXPECT_FLOAT_EQ(marker().x, -6);
    EXPECT_FLOAT_EQ(marker().z, 2);
    EXPECT_TRUE(cone().transformTower == &tw.object("AllTowers/yol (171)"));

    // the first routine ends its ten seconds and parks the marker; the second goes on bobbing it
    // there until its own ten seconds are over
    tw.run_seconds(6.2f);
    expect_near(marker(), vec3(0, -9.5f, 0));
    tw.run_seconds(4);
    expect_near(marker(), vec3(0, -10, 0));
}

TEST_F(MarkerTest, ASelectionWithoutATowerIsTriedAgainUntilOneStandsThere) {
    select("yol (184)");
    tw.step();
    select("yol (999)");
    tw.step(3);
    EXPECT_FLOAT_EQ(marker().x, 3) << "nothing to move to yet";
    Object* built = tw.world->create("yol (999)", &tw.object("AllTowers"));
    built->set_position(vec3(8, 0.4f, 8));
    tw.step();
    EXPECT_NEAR(marker().y, 0.4f + 2.5f, 1e-4f);
    EXPECT_FLOAT_EQ(marker().x, 8);
}

}  // namespace
}  // namespace sg::testing
