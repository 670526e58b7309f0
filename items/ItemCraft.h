#pragma once
// The craft panel's work on "GameManager": two inventory items in the panel's input pictures become,
// with a fixed chance, their pair or OP item, which goes into the first free inventory slot under a
// blinking marker; a combination that crafts nothing goes back to the inventory. With every slot of
// the bar taken nothing is crafted and the inputs stay in the panel.
#include <string>

#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace sg {

class Inventory;

class ItemCraft : public Component {
public:
    Ref<Picture> item0;         // the first input place; empty when it shows no picture
    Ref<Picture> item1;         // the second input place
    Ref<Picture> craftedItem;   // the result's picture between a successful roll and its placing
    ObjectRef warning;          // the panel's warning box, shown only while a warning runs
    Ref<Label> warningText;
    std::string item0name;      // the code of the item in item0
    std::string item1name;      // the code of the item in item1
    Ref<Inventory> inventory;   // the table on "GameManager"
    std::string craftedItemname;  // the code of the last result placed
    ObjectRef showCrafted;      // the marker blinked over a new result
    int chance = 0;             // the last roll; 1 is a success
    bool tutorial = false;      // the guided first battle runs: "ad" + "critical" always succeeds

    void on_first_frame() override;
    void Craft();
    void PlaceCraftedItem();
    Routine Warning();
    Routine Show();

    static const TypeInfo& static_type();
    static void describe(Fields<ItemCraft>& f);

private:
    void refuse();
    void give_back(Picture& input, const std::string& code, bool mark_slot_full);
};

}  // namespace sg
