#include "battle/SpeedLabel.h"

#include <cmath>
#include <string>

#include "platform/fields.h"
#include "platform/time.h"

namespace sg {

void SpeedLabel::on_first_frame() {
    if (!label) label = get<Label>();
}

void SpeedLabel::on_frame() {
    const float speed = scene().time().speed();
    if (!label || speed <= 0) return;  // a battle at a standstill shows the speed it comes back to
    const int factor = static_cast<int>(std::lround(speed));
    if (factor == shown_) return;  // written only on a change
    shown_ = factor;
    label->text = std::to_string(factor) + "x";
}

void SpeedLabel::describe(Fields<SpeedLabel>& f) { f.field("label", &SpeedLabel::label); }

SG_COMPONENT(SpeedLabel)

}  // namespace sg
