#pragma once
// One slot of the inventory bar: keeps its entry of the shared table true to whether it holds an
// item, writes what it holds to the store between waves, and brings the stored item back when the
// battle loads.
#include <string>

#include "platform/scene.h"

namespace sg {

class Inventory;

class Slot : public Component {
public:
    Ref<Inventory> inventory;  // the table on "GameManager"
    int i = 0;                 // this slot's index, the digit in its name
    std::string defaultValue;  // what the store held at the start
    ObjectRef startBut;        // "Canvas/StartBut", shown between waves

    void on_first_frame() override;
    void on_frame() override;

    static const TypeInfo& static_type();
    static void describe(Fields<Slot>& f);

private:
    std::string key_;  // "Slot" + i, made once for the writes between waves
};

}  // namespace sg
