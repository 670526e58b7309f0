#pragma once
// The home tower on "Finish": loses 10 health for every enemy that walks in; at 0 the battle freezes
// under the game-over panel; the restart clears the battle's progress.
#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/ui.h"

namespace sg {

class TowerHealth : public Component {
public:
    std::vector<std::string> places;  // build spot names, from the children of "Place"; length from the scene
    int towerHealth = 100;
    ObjectRef panel;                  // the game-over panel
    Ref<Slider> slider;               // the health display
    ObjectRef healUp;                 // the heal button, shown at 90 or less
    bool healUpbool = false;          // a heal was asked for and not yet granted

    void on_first_frame() override;
    void on_frame() override;
    void on_trigger_enter(Object& other) override;

    void HealUptrue();
    void HealUp();
    void Restart();

    static const TypeInfo& static_type();
    static void describe(Fields<TowerHealth>& f);
};

}  // namespace sg
