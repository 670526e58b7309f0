#pragma once
// The speed button's caption: the game speed the button has set, "1x", "2x" or "3x". Presentation
// only: it reads the speed factor and changes nothing; while the battle stands still (paused, or
// the game over) it keeps the speed the button will bring back.
#include "platform/scene.h"
#include "platform/ui.h"

namespace sg {

class SpeedLabel : public Component {
public:
    Ref<Label> label;  // where the speed is written; its own label when unset

    void on_first_frame() override;
    void on_frame() override;

    static const TypeInfo& static_type();
    static void describe(Fields<SpeedLabel>& f);

private:
    int shown_ = 0;
};

}  // namespace sg
