#pragma once
// A dropped item lying in the world: a press on it moves it into the first free slot of the
// inventory bar, as a copy of its code's inventory template, and leaves a pick-up effect behind.
#include "platform/scene.h"

namespace sg {

class Inventory;

class ItemScript : public Component {
public:
    Ref<Inventory> inventory;  // the table on "GameManager"
    ObjectRef itemButton;      // the inventory template of this item's code
    ObjectRef effect;          // the pick-up effect template

    void on_first_frame() override;
    void on_press() override;
    bool answers_taps() const override { return true; }

    static const TypeInfo& static_type();
    static void describe(Fields<ItemScript>& f);
};

}  // namespace sg
