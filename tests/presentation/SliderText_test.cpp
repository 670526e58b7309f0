// The home tower's "N / 100": the slider's value and top, whole, as the value changes.
#include "presentation/SliderText.h"

#include <gtest/gtest.h>

#include "platform/ui.h"
#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

// Loads a slider and a label tied to it by SliderText, then changes the slider's value and steps
// one frame before each reading, since the text is expected to follow on the next frame.
TEST(SliderText, ReadsTheSlidersValueAsNOverItsTop) {
    TestWorld tw;
    tw.registry.add<SliderText>();
    tw.load(R"js({"objects": [
        {"name": "Slider", "components": [{"Slider": {"min_value": 0, "max_value": 100, "value": 100}}]},
        {"name": "Value", "components": [{"Label": {"text": "?"}}, {"SliderText": {"slider": {"object": "Slider"}}}]}
    ]})js");
    tw.step();
    Slider& slider = *tw.object("Slider").get<Slider>();
    const Label& label = *tw.object("Value").get<Label>();
    EXPECT_EQ(label.text, "100 / 100");
    // 69.6 must read 70, so the value is rounded to the nearest whole number, not cut to 69.
    for (auto [value, shown] : {std::pair{70.0f, "70 / 100"}, {69.6f, "70 / 100"}, {0.0f, "0 / 100"}}) {
        slider.value = value;
        tw.step();
        EXPECT_EQ(label.text, shown) << value;
    }
}

}  // namespace
}  // namespace sg::testing
