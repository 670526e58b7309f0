#pragma once
// Presentation only: a label that reads a slider's value as "N / max" (the home tower's "70 / 100").
#include "platform/scene.h"

namespace sg {

class Label;
class Slider;

class SliderText : public Component {
public:
    ObjectRef slider;

    void on_first_frame() override;
    void on_frame() override;

    static const TypeInfo& static_type();
    static void describe(Fields<SliderText>& f);

private:
    Ref<Label> label_;
    Ref<Slider> slider_;
    int shown_ = -1;
    int shown_max_ = -1;
};

}  // namespace sg
