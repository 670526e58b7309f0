#pragma once
// The inventory bar's shared table on "GameManager": which of the five slots hold an item, and the
// slot objects themselves. Plain data; the slots keep it true to what they hold.
#include <string_view>
#include <vector>

#include "platform/scene.h"

namespace sg {

class Inventory : public Component {
public:
    std::vector<bool> isFull;      // entry i: slot i holds an item
    std::vector<ObjectRef> slots;  // entry i: "Canvas/Slot/Slot" + i

    static const TypeInfo& static_type();
    static void describe(Fields<Inventory>& f);
};

namespace items {

// The lowest slot index from 0 to 4 whose entry says it is empty, or -1 when all five are full.
int first_free_slot(const Inventory& inventory);

// The bar's slot object of that index, "Canvas/Slot/Slot" + index, or null.
Object* slot_object(Scene& scene, int index);

// A copy of the inventory template of `code` placed in the lowest free slot of the bar; the slot's
// index, or -1 when no slot is free (nothing is placed then).
int put_in_first_free_slot(Scene& scene, const Inventory& inventory, std::string_view code);

}  // namespace items
}  // namespace sg
