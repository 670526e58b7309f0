// Where the dump says a player can tap: the rectangle of each shown control and the tap area of
// each shown scene object a player taps, in window pixels from the bottom-left corner.
#include "app/Dump.h"

#include <gtest/gtest.h>

#include "engine/World.h"
#include "tests/engine/Probe.h"
#include "tests/engine/TestWorld.h"

namespace sg {
namespace {

// A camera 10 above the ground looking straight down with a 90-degree field of view on an 800x600
// screen: a world unit on the ground is 30 pixels, and the ground's origin is the screen's centre.
const char* kScene = R"({"objects": [
    {"name": "Eye", "position": [0, 10, 0], "rotation": [90, 0, 0], "components": [{"Camera": {"field_of_view": 90}}]},
    {"name": "Spot", "position": [2, 0, 0], "components": [{"BoxCollider": {"size": [2, 0.2, 4]}}, {"Probe": {"tappable": true}}]},
    {"name": "Hidden", "active": false, "components": [{"BoxCollider": {}}, {"Probe": {"tappable": true}}]},
    {"name": "Rock", "components": [{"BoxCollider": {}}]},
    {"name": "Untappable", "components": [{"BoxCollider": {}}, {"Probe": {}}]},
    {"name": "Behind", "position": [0, 20, 0], "components": [{"BoxCollider": {}}, {"Probe": {"tappable": true}}]},
    {"name": "Canvas", "components": [{"Canvas": {}}], "children": [
        {"name": "Start", "components": [{"ScreenRect": {"anchor_min": [1, 0], "anchor_max": [1, 0], "pivot": [1, 0],
                                                          "size_delta": [100, 40], "anchored_position": [-10, 10]}}]},
        {"name": "Closed", "active": false, "components": [{"ScreenRect": {}}]}
    ]}
]})";

class DumpedRects : public ::testing::Test {
protected:
    DumpedRects() {
        tw.registry.add<testing::Probe>();
        tw.world->set_screen_size({800, 600});
        tw.load(kScene);
        tw.step();
    }
    const Json* rect_of(const Json& dump, const std::string& path) {
        for (const Json& object : dump["objects"])
            if (object["path"] == path) return object.contains("screen_rect") ? &object["screen_rect"] : nullptr;
        ADD_FAILURE() << "no object " << path;
        return nullptr;
    }
    testing::TestWorld tw;
};

TEST_F(DumpedRects, ShownControlsAndTappableObjectsHaveOneAndNothingElseDoes) {
    Json dump = dump_world(*tw.world, 1);
    const Json* start = rect_of(dump, "Canvas/Start");
    ASSERT_NE(start, nullptr);
    // the canvas follows 800x480 halfway in log space: at 800x600 its scale is sqrt(1.25)
    const double scale = std::sqrt(1.25);
    EXPECT_NEAR((*start)[0].get<double>(), 800 - 10 * scale - 100 * scale, 1e-3);
    EXPECT_NEAR((*start)[1].get<double>(), 10 * scale, 1e-3);
    EXPECT_NEAR((*start)[2].get<double>(), 100 * scale, 1e-3);
    EXPECT_NEAR((*start)[3].get<double>(), 40 * scale, 1e-3);

    const Json* spot = rect_of(dump, "Spot");
    ASSERT_NE(spot, nullptr);
    // 2 by 4 units around (2, 0): x from 1 to 3, z from -2 to 2, 0.2 thick. The near face (9.9
    // away) reaches farthest out from the centre, the far face (10.1) least
    const double near = 300 / 9.9, far = 300 / 10.1;
    EXPECT_NEAR((*spot)[0].get<double>(), 400 + 1 * far, 0.01);
    EXPECT_NEAR((*spot)[2].get<double>(), 3 * near - 1 * far, 0.01);
    EXPECT_NEAR((*spot)[1].get<double>(), 300 - 2 * near, 0.01);
    EXPECT_NEAR((*spot)[3].get<double>(), 4 * near, 0.01);

    for (const char* none : {"Hidden", "Rock", "Untappable", "Behind", "Canvas/Closed", "Eye"})
        EXPECT_EQ(rect_of(dump, none), nullptr) << none;
}

TEST_F(DumpedRects, TheTapAreaFollowsTheCurrentCamera) {
    Object& eye = tw.object("Eye");
    eye.set_position({0, 20, 0});  // twice as high: everything on the ground half as large
    auto area = tap_area_on_screen(tw.object("Spot"), tw.world->current_camera());
    ASSERT_TRUE(area.has_value());
    EXPECT_NEAR((*area)[2], 3 * 300 / 19.9 - 1 * 300 / 20.1, 0.01);
    EXPECT_FALSE(tap_area_on_screen(tw.object("Spot"), nullptr).has_value()) << "no camera, no tap area";
}

}  // namespace
}  // namespace sg
