#pragma once
// A build spot under "Place": remembers whether a tower stands on it, rebuilds the saved tower when
// the battle loads, and on a press tells the wallet where the next tower would stand.
#include "platform/scene.h"

namespace sg {

class ChangeColor;
class Money;

class BuyTower : public Component {
public:
    float range = 0;          // not used
    Ref<ChangeColor> cc;      // the spot's highlight, taken on the first frame
    Ref<Money> money;         // the wallet on "GameManager/MoneyManager"
    ObjectRef moneyManager;   // not used
    int availableInt = 0;     // the stored "available" + name, read on the first frame
    bool available = true;    // the spot is free; cleared when a tower is bought on it
    int towerType = 0;        // the stored kind of the tower on a built spot

    // First-frame call: reads the spot's stored state and rebuilds its tower if it is built.
    void on_first_frame() override;
    // Press call: the player pressed the spot through the camera.
    void on_press() override;
    bool answers_taps() const override { return true; }

    // The tutorial's selection of this spot; the wallet's `alindi` is the tutorial's business.
    void Tut();

    static const TypeInfo& static_type();
    static void describe(Fields<BuyTower>& f);

private:
    bool IsPointerOverUIObject() const;
    // Where a tower on this spot stands, before its kind's offset.
    vec3 site() const;
};

}  // namespace sg
