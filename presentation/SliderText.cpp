/*
 * Rewrites a label from a slider when the rounded numbers differ from those last written, so 69.6
 * of 100 reads "70 / 100"; without a label or a slider the text is left alone.
 */
#include "presentation/SliderText.h"

#include <cmath>
#include <string>

#include "platform/fields.h"
#include "platform/ui.h"

namespace sg {

void SliderText::on_first_frame() {
    label_ = get<Label>();
    slider_ = slider ? slider->get<Slider>() : nullptr;
    // Fills the label in at once instead of a frame later.
    on_frame();
}

void SliderText::on_frame() {
    if (!label_ || !slider_) return;
    const int value = static_cast<int>(std::lround(slider_->value));
    const int most = static_cast<int>(std::lround(slider_->max_value));
    if (value == shown_ && most == shown_max_) return;  // the text changes only with the value
    shown_ = value;
    shown_max_ = most;
    label_->text = std::to_string(value) + " / " + std::to_string(most);
}

void SliderText::describe(Fields<SliderText>& f) { f.field("slider", &SliderText::slider); }

SG_COMPONENT(SliderText)

}  // namespace sg
