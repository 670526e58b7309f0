#pragma once
// Presentation only: a label on the canvas that stands over a point of the world, rises and fades,
// and is gone after `seconds` of game time ("+25" over a coin).
#include "platform/scene.h"

namespace sg {

class Label;

class FloatingText : public Component {
public:
    vec3 world{0};      // the point it stands over
    float rise = 1.2f;  // world units it climbs over its life
    float seconds = 1;

    void on_first_frame() override;
    void on_frame() override;

    static const TypeInfo& static_type();
    static void describe(Fields<FloatingText>& f);

private:
    void place();

    Ref<Label> label_;
    float age_ = 0;
    float alpha_ = 1;
};

}  // namespace sg
