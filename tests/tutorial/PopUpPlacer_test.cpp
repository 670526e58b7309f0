// Where the tutorial's pop-up stands: on the first row where it fits beside what is shown there,
// as near the middle as it can; a row that has no room passes it on to the next; what is hidden
// or slid off the screen takes no room.
#include "tutorial/PopUpPlacer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui.h"
#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

// An 800x480 screen, one canvas unit a pixel. The pop-up is 300x40; the rows put its middle 140
// and 240 units up. "Left" stands at the bottom left, 200 wide and 200 tall; "Right", at the
// bottom right, is as wide and as tall as each case makes it.
std::string scene(float right_width, float right_height, bool right_shown) {
    return R"js({"objects": [{"name": "Canvas", "components": [{"Canvas": {"reference_resolution": [800, 480]}}], "children": [
        {"name": "Left", "components": [{"ScreenRect": {"anchor_min": [0, 0], "anchor_max": [0, 0], "pivot": [0, 0],
            "size_delta": [200, 200], "anchored_position": [0, 0]}}, {"Image": {}}]},
        {"name": "Right", "active": )js" +
           std::string(right_shown ? "true" : "false") +
           R"js(, "components": [{"ScreenRect": {"anchor_min": [1, 0], "anchor_max": [1, 0], "pivot": [1, 0],
            "size_delta": [)js" +
           std::to_string(right_width) + ", " + std::to_string(right_height) + R"js(], "anchored_position": [0, 0]}}, {"Image": {}}]},
        {"name": "Tutorial", "components": [
            {"ScreenRect": {"anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]}},
            {"PopUpPlacer": {"popUps": [{"object": "Canvas/Tutorial/PopUp"}], "rows": [-100, 0],
                             "obstacles": [{"object": "Canvas/Left"}, {"object": "Canvas/Right"}], "gap": 6}}], "children": [
            {"name": "PopUp", "components": [{"ScreenRect": {"size_delta": [300, 40], "anchored_position": [0, -100]}},
                                            {"Image": {"raycast_target": false}}]}]}
    ]}]})js";
}

struct Case {
    const char* what;
    float right_width, right_height;
    bool right_shown;
    vec2 expected;  // the pop-up's anchored position
};

TEST(PopUpPlacer, ThePopUpTakesTheFirstRowWithRoomAsNearTheMiddleAsItCan) {
    const Case cases[] = {
        {"room in the middle of the low row", 200, 200, true, {0, -100}},
        {"room only left of the middle: it moves over", 270, 200, true, {-26, -100}},  // free 206 to 524
        {"no room low: the next row up", 450, 200, true, {0, 0}},
        {"an obstacle under the low row leaves it free", 450, 110, true, {0, -100}},
        {"a hidden obstacle takes no room", 450, 200, false, {0, -100}},
        {"no room on any row: the last row, in the middle", 700, 480, true, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld tw;
        tw.registry.add<PopUpPlacer>();
        tw.world->set_screen_size(vec2(800, 480));
        tw.load(scene(c.right_width, c.right_height, c.right_shown));
        tw.object("Canvas/Tutorial/PopUp").get<ScreenRect>()->set_anchored_position(vec2(123, 45));  // anywhere
        tw.step(2);
        ASSERT_FLOAT_EQ(tw.object("Canvas").get<Canvas>()->scale_factor(), 1);
        const vec2 at = tw.object("Canvas/Tutorial/PopUp").get<ScreenRect>()->anchored_position;
        EXPECT_NEAR(at.x, c.expected.x, 0.01f);
        EXPECT_NEAR(at.y, c.expected.y, 0.01f);
    }
}

}  // namespace
}  // namespace sg::testing
