#pragma once
// A line on the battle screen between waves telling what the next press of the start button brings:
// the count and health of the next wave, from the wave table. Presentation only: it reads the
// spawner and the start button and changes nothing.
#include <string>

#include "platform/scene.h"
#include "platform/ui.h"

namespace sg {

class EnemyNumber;
class StartBut;

class NextWave : public Component {
public:
    Ref<Label> label;              // where the line is written; its own label when unset
    Ref<EnemyNumber> enemyNumber;  // found on the first frame at "GameManager/EnemyScript"
    Ref<StartBut> startBut;        // found on the first frame at "StartButton"
    ObjectRef startButton;         // "Canvas/StartBut": the line shows only while it is shown

    void on_first_frame() override;
    void on_frame() override;

    static const TypeInfo& static_type();
    static void describe(Fields<NextWave>& f);

private:
    int shown_wave_ = -1;
    bool shown_ = false;
    bool shown_tutorial_ = false;
};

}  // namespace sg
