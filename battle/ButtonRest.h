#pragma once
// Rests the button it sits on for a few seconds of game time after a press: bound as one more
// operation of the button, it keeps a press from being repeated at once and shows that it took.
#include "platform/routine.h"
#include "platform/scene.h"

namespace sg {

class ButtonRest : public Component {
public:
    float seconds = 3;  // how long the button cannot be pressed again

    void Rest();
    Routine WakeLater();

    static const TypeInfo& static_type();
    static void describe(Fields<ButtonRest>& f);
};

}  // namespace sg
