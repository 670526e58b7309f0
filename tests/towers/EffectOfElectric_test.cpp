// The tapering line from its own object to its target, following both every frame.
#include "towers/EffectOfElectric.h"

#include <gtest/gtest.h>

#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

TEST(EffectOfElectric, DrawsATaperingLineFromItselfToItsTargetEveryFrame) {
    TestWorld tw;
    tw.registry.add<EffectOfElectric>();
    // a line the scene left without points gets the two it needs
    tw.load(R"js({"objects": [
        {"name": "Spark", "position": [1, 2, 3], "components": [
            {"EffectOfElectric": {"target": {"object": "Rod"}}}, {"LineStrip": {"start_width": 1, "end_width": 1}}]},
        {"name": "Rod", "position": [4, 5, 6]}
    ]})js");
    tw.step();
    const LineStrip& line = *tw.object("Spark").get<LineStrip>();
    ASSERT_EQ(line.points.size(), 2u);
    EXPECT_EQ(line.points[0], vec3(1, 2, 3));
    EXPECT_EQ(line.points[1], vec3(4, 5, 6));
    EXPECT_FLOAT_EQ(line.start_width, 0.3f);
    EXPECT_FLOAT_EQ(line.end_width, 0);

    tw.object("Rod").set_position(vec3(7, 8, 9));
    tw.object("Spark").set_position(vec3(0, 0, 0));
    tw.step();
    EXPECT_EQ(line.points[0], vec3(0, 0, 0));
    EXPECT_EQ(line.points[1], vec3(7, 8, 9));
}

}  // namespace
}  // namespace sg::testing
