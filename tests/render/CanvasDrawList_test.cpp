// What the canvases hand the painter: the controls' rectangles in pixels, in drawing order, with
// the buttons' tints and the sliders' fills worked out, and nothing of hidden controls.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "render/CanvasDrawList.h"
#include "tests/engine/TestWorld.h"

namespace sg::render {
namespace {

// A 1600 x 960 screen on a canvas made for 800 x 480: two pixels a canvas unit.
const char* kPanel = R"({"objects": [
  {"name": "Over", "components": [{"Canvas": {"sort_order": 5}}], "children": [
    {"name": "Banner", "components": [{"ScreenRect": {"size_delta": [100, 20]}}, {"Image": {"color": [1, 0, 0, 1]}}]}
  ]},
  {"name": "Canvas", "components": [{"Canvas": {"reference_resolution": [800, 480]}}], "children": [
    {"name": "Back", "components": [{"ScreenRect": {"size_delta": [300, 200]}}, {"Image": {"color": [0, 0, 0, 0.5]}}], "children": [
      {"name": "Ok", "components": [{"ScreenRect": {"anchored_position": [0, -50], "size_delta": [120, 40]}},
                                   {"Image": {"color": [0.5, 0.5, 1, 1]}}, {"Button": {}}], "children": [
        {"name": "Text", "components": [{"ScreenRect": {"size_delta": [120, 40]}}, {"Label": {"text": "OK", "font_size": 20}}]}
      ]},
      {"name": "Health", "components": [{"ScreenRect": {"anchored_position": [0, 50], "size_delta": [200, 20]}},
                                       {"Image": {"color": [0.2, 0.2, 0.2, 1]}},
                                       {"Slider": {"min_value": 0, "max_value": 200, "value": 50}}], "children": [
        {"name": "Fill", "components": [{"ScreenRect": {"anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]}},
                                       {"Image": {"color": [1, 0, 0, 1], "fill_amount": 1}}]}
      ]},
      {"name": "Gone", "active": false, "components": [{"ScreenRect": {}}, {"Image": {}}]},
      {"name": "Empty", "components": [{"ScreenRect": {"anchored_position": [130, 0], "size_delta": [10, 10]}},
                                      {"Label": {"text": ""}}, {"Picture": {}}]}
    ]}
  ]}
]})";

// Loads the panel afresh for each test and offers the two readings that the tests compare: the
// draw list and a control's own rectangle. Several tests pick items by index, which rests on the
// panel's drawing order: 0 Back, 1 Ok, 2 its text, 3 Health, 4 Fill, 5 Banner. A control added to
// the scene shifts these.
class CanvasList : public ::testing::Test {
protected:
    void SetUp() override {
        // 1600 / 800 and 960 / 480 are both 2, so the scale is the same whether a canvas is fitted
        // by width or by height.
        test.world->set_screen_size(vec2(1600, 960));
        test.load(kPanel);
        test.step();
    }
    // Collects from the components as they stand at the call, so a test can change a button or a
    // slider and read the outcome without stepping the world. The hover point is in screen pixels,
    // like the bounds, and nullopt means no pointer.
    std::vector<CanvasItem> items(std::optional<vec2> hover = std::nullopt) {
        std::vector<CanvasItem> out;
        collect_canvas_items(test.world->roots(), hover, out);
        return out;
    }
    std::pair<vec2, vec2> bounds(const std::string& path) {
        vec2 low, high;
        test.object(path).get<ScreenRect>()->screen_bounds(low, high);
        return {low, high};
    }
    sg::testing::TestWorld test;
};

TEST_F(CanvasList, DrawsShownControlsParentsFirstAndHigherSortOrderOnTop) {
    const std::vector<CanvasItem> list = items();
    std::vector<std::string> kinds;
    for (const CanvasItem& item : list)
        kinds.push_back(item.kind == CanvasItemKind::text ? "text" : item.kind == CanvasItemKind::picture ? "picture" : "image");
    // Back, Ok, its text, Health, Fill; then the later-sorted canvas's banner. Nothing for the hidden
    // control, the empty label or the picture without a texture.
    EXPECT_EQ(kinds, (std::vector<std::string>{"image", "image", "text", "image", "image", "image"}));
    ASSERT_EQ(list.size(), 6u);
    // Red is the Banner's colour. Its canvas comes first in the scene, so it can be last here only
    // through its sort order of 5.
    EXPECT_EQ(list.back().color, vec4(1, 0, 0, 1));
    EXPECT_EQ(list.front().low, bounds("Canvas/Back").first);
    EXPECT_EQ(list.front().high, bounds("Canvas/Back").second);
    // the rectangle is in pixels: 300 canvas units at two pixels each
    EXPECT_FLOAT_EQ(list.front().high.x - list.front().low.x, 600);
    // the label's font grows with the canvas
    EXPECT_FLOAT_EQ(list[2].font_pixels, 40);
    // The item points at the Label component itself instead of holding its text, so a list must
    // not be used after its label is gone.
    EXPECT_EQ(list[2].label, test.object("Canvas/Back/Ok/Text").get<Label>());
}

TEST_F(CanvasList, ButtonTintFollowsItsStateAndThePointer) {
    Button& button = *test.object("Canvas/Back/Ok").get<Button>();
    const vec4 image(0.5f, 0.5f, 1, 1);
    const auto [low, high] = bounds("Canvas/Back/Ok");
    // The middle of the button, well clear of its edges; the case called elsewhere uses (1, 1),
    // near the screen's corner and outside it.
    const vec2 over = (low + high) * 0.5f;
    struct Case {
        const char* name;
        bool interactable, pressed;
        std::optional<vec2> hover;
        vec4 expected;
    };
    // Hovering brightens by 1.15: 0.5 becomes 0.575, while blue, already at 1, is held there. The
    // last two cases fix the precedence: a disabled button shows its disabled tint even with the
    // pointer over it or while it is held down.
    const std::vector<Case> cases = {
        {"normal", true, false, std::nullopt, image * button.normal_color},
        {"elsewhere", true, false, vec2(1, 1), image * button.normal_color},
        {"hovered", true, false, over, vec4(0.575f, 0.575f, 1, 1)},
        {"pressed", true, true, over, image * button.pressed_color},
        {"disabled", false, false, over, image * button.disabled_color},
        {"disabled while held", false, true, std::nullopt, image * button.disabled_color},
    };
    for (const Case& c : cases) {
        button.interactable = c.interactable;
        button.pressed_look = c.pressed;
        const std::vector<CanvasItem> list = items(c.hover);
        const vec4 got = list[1].color;
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-5f) << c.name << " channel " << i;
    }
}

TEST_F(CanvasList, SliderFillShowsTheValueWithoutTouchingTheImage) {
    Slider& slider = *test.object("Canvas/Back/Health").get<Slider>();
    Image& fill = *test.object("Canvas/Back/Health/Fill").get<Image>();
    struct Case {
        float min, max, value, expected;
    };
    // The share is (value - min) / (max - min), so 50 of 200 gives 0.25 and 10 in 10..20 gives 0.
    // The range 5..5 would divide zero by zero and must come out as an empty bar, and -5 is held
    // at 0 instead of giving a negative fill.
    const std::vector<Case> cases = {{0, 200, 50, 0.25f}, {0, 200, 200, 1}, {10, 20, 10, 0}, {5, 5, 5, 0}, {0, 100, -5, 0}};
    for (const Case& c : cases) {
        slider.min_value = c.min;
        slider.max_value = c.max;
        slider.value = c.value;
        const CanvasItem item = items()[4];
        // The Fill image names no fill method in the scene; the horizontal one comes from the
        // slider it belongs to.
        EXPECT_EQ(item.fill, FillMethod::horizontal);
        EXPECT_FLOAT_EQ(item.fill_amount, c.expected) << c.min << ".." << c.max << " at " << c.value;
        EXPECT_FLOAT_EQ(fill.fill_amount, 1);  // the game's own state stays as it was
    }
}

TEST_F(CanvasList, AnImageKeepsItsOwnFillOutsideASlider) {
    Image& back = *test.object("Canvas/Back").get<Image>();
    // The component keeps its method as a string, and the list must turn it into the matching
    // FillMethod.
    back.fill_method = "radial";
    back.set_fill_amount(0.3f);
    const CanvasItem item = items()[0];
    EXPECT_EQ(item.fill, FillMethod::radial);
    EXPECT_FLOAT_EQ(item.fill_amount, 0.3f);
}

TEST_F(CanvasList, AControlTurnedInTheScreensPlaneIsDrawnTurned) {
    Object& ok = test.object("Canvas/Back/Ok");
    // Finds Ok's item by its low corner. The kind has to be checked too, because its text has the
    // same size and centre and so the same corner. The match also needs the item's rectangle to
    // stay equal to the control's bounds while it is turned, the angle being handed over
    // separately in radians.
    auto turn_of_ok = [&] {
        for (const CanvasItem& item : items())
            if (item.kind == CanvasItemKind::image && item.low == bounds("Canvas/Back/Ok").first) return item.turn;
        ADD_FAILURE() << "no image for Ok";
        return -1.0f;
    };
    EXPECT_FLOAT_EQ(turn_of_ok(), 0);
    ok.rotate_local(vec3(0, 0, 1), 180);  // as the tutorial flips its arrow
    // A half turn may come out as plus or minus pi, which look the same on screen, so only the
    // size is compared.
    EXPECT_NEAR(std::abs(turn_of_ok()), 3.14159265f, 1e-4f);
    // Turns add up: 180 - 90 leaves 90 degrees, or pi / 2, and here the sign matters.
    ok.rotate_local(vec3(0, 0, 1), -90);
    EXPECT_NEAR(turn_of_ok(), 3.14159265f / 2, 1e-4f) << "a quarter turn counter-clockwise";
}

}  // namespace
}  // namespace sg::render
