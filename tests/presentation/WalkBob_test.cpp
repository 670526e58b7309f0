// The walk: the enemy's shown look bobs within its step height and sways, while the enemy itself
// (its collider, its place on the road) is not moved.
#include "presentation/WalkBob.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

TEST(WalkBob, OnlyTheShownLookBobsAndTheEnemyStaysWhereItIs) {
    TestWorld tw;
    tw.registry.add<WalkBob>();
    tw.load(R"js({"objects": [
        {"name": "Enemy", "position": [2, 0, 5], "components": [{"WalkBob": {"height": 0.1, "steps": 2}}], "children": [
            {"name": "0", "active": false}, {"name": "1"}
        ]}
    ]})js");
    float low = 1, high = -1;
    for (int frame = 0; frame < 60; ++frame) {
        tw.step();
        const float y = tw.object("Enemy/1").local_position().y;
        low = std::min(low, y);
        high = std::max(high, y);
        EXPECT_EQ(tw.object("Enemy").position(), vec3(2, 0, 5));
        EXPECT_EQ(tw.object("Enemy/0").local_position(), vec3(0));
    }
    EXPECT_GE(low, 0.0f);
    EXPECT_LE(high, 0.1f + 1e-5f);
    EXPECT_GT(high - low, 0.05f) << "it bobs";
}

}  // namespace
}  // namespace sg::testing
