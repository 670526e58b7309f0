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

// The bar's and the back's renderers are kept by the references they were found through: a
// reference turned to another bar, a copy of the enemy, or a bar gone must each reach the right one.
TEST(BarFacing, ShowsTheRenderersOfTheBarItsReferencesGiveNow) {
    TestWorld tw;
    tw.registry.add<BarFacing>();
    tw.load(kScene);
    Object& bar = tw.object("Enemy/Holder/Bar");
    auto& facing = *tw.object("Enemy/Holder").get<BarFacing>();
    auto shown = [](const Object& o) { return o.get<Renderer>()->enabled; };
    bar.set_local_scale(vec3(0.04f, 0.09f, 40));
    tw.step();
    ASSERT_TRUE(shown(bar));

    // another bar, hurt, put in its place: the old one is left as it was, the new one follows
    Object* spare = tw.world->create("Spare", &tw.object("Enemy/Holder"));
    spare->add<Renderer>().enabled = false;
    spare->set_local_scale(vec3(0.04f, 0.09f, 20));
    facing.bar = spare;
    tw.step();
    EXPECT_TRUE(shown(*spare));
    EXPECT_NEAR(spare->local_position().z, 40, 1e-3);
    spare->set_local_scale(vec3(0.04f, 0.09f, 100));
    tw.step();
    EXPECT_FALSE(shown(*spare));
    EXPECT_TRUE(shown(bar)) << "a bar no longer referred to is not touched";

    // a copy of the enemy shows and hides its own bar, not its original's
    facing.bar = &bar;
    bar.set_local_scale(vec3(0.04f, 0.09f, 100));
    tw.step();
    Object* copy = tw.world->spawn(tw.object("Enemy"), {3, 0, 0}, quat(1, 0, 0, 0));
    Object* copy_bar = copy->find_child("Holder/Bar");
    copy_bar->set_local_scale(vec3(0.04f, 0.09f, 10));
    tw.step();
    EXPECT_TRUE(shown(*copy_bar));
    EXPECT_TRUE(shown(*copy->find_child("Holder/Back")));
    EXPECT_FALSE(shown(bar));
    EXPECT_FALSE(shown(tw.object("Enemy/Holder/Back")));

    // the bar gone: nothing is shown or moved through what was kept of it
    tw.world->destroy(*copy_bar);
    tw.step();
    Object* newcomer = tw.world->create("Newcomer");  // may take the spent bar's place
    newcomer->add<Renderer>().enabled = false;
    tw.step(2);
    EXPECT_FALSE(shown(*newcomer));
}

}  // namespace
}  // namespace sg::testing
