// An enemy's health bar as the player sees it: out of sight at full health; when hurt, turned to
// the camera over its dark back and shortened from its right end.
#include "presentation/BarFacing.h"

#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/rendering.h"
#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

constexpr const char* kScene = R"js({"objects": [
    {"name": "Camera", "position": [4, 9, -6], "rotation": [50, -20, 0], "components": [{"Camera": {}}]},
    {"name": "Enemy", "rotation": [0, 90, 0], "children": [
        {"name": "Holder", "scale": [1, 1, 0.006], "components": [
            {"BarFacing": {"bar": {"object": "Enemy/Holder/Bar"}, "back": {"object": "Enemy/Holder/Back"}}}], "children": [
            {"name": "Bar", "scale": [0.04, 0.09, 100], "components": [{"Renderer": {}}]},
            {"name": "Back", "scale": [0.02, 0.15, 108], "components": [{"Renderer": {}}]}
        ]}
    ]}
]})js";

TEST(BarFacing, HiddenAtFullHealthTurnedToTheCameraAndDrainedFromTheRightWhenHurt) {
    TestWorld tw;
    tw.registry.add<BarFacing>();
    tw.load(kScene);
    Object& bar = tw.object("Enemy/Holder/Bar");
    auto shown = [&](const char* path) { return tw.object(path).get<Renderer>()->enabled; };
    struct Case {
        float length;  // the bar's z scale, as the enemy's HealthBar sets it
        bool shown;
        float offset;  // along the holder's z: the left end stays put
    };
    for (const Case& c : {Case{100, false, 0}, Case{40, true, 30}, Case{100, false, 0}, Case{5, true, 47.5f}}) {
        bar.set_local_scale(vec3(0.04f, 0.09f, c.length));
        tw.step();
        EXPECT_EQ(shown("Enemy/Holder/Bar"), c.shown) << c.length;
        EXPECT_EQ(shown("Enemy/Holder/Back"), c.shown) << c.length;
        if (!c.shown) continue;
        EXPECT_NEAR(bar.local_position().z, c.offset, 1e-3) << c.length;
        // the bar runs across the screen whichever way the enemy walks
        const Object& eye = tw.object("Camera");
        const Object& holder = tw.object("Enemy/Holder");
        EXPECT_NEAR(glm::dot(holder.forward(), -eye.right()), 1, 1e-3) << c.length;
        EXPECT_NEAR(glm::dot(holder.up(), eye.up()), 1, 1e-3) << c.length;
    }
}

}  // namespace
}  // namespace sg::testing
