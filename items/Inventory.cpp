/*
 * Finds free slots of the inventory bar and fills the lowest one. first_free_slot reads the table,
 * slot_object turns its index into a scene object, and put_in_first_free_slot chains the two, with
 * -1 passing through as null. The table is only read here, so a caller placing two items in a row
 * must mark the first slot itself.
 */
#include "items/Inventory.h"

#include "items/ItemCodes.h"
#include "platform/fields.h"

namespace sg {

namespace {

constexpr int kSlots = 5;

}  // namespace

void Inventory::describe(Fields<Inventory>& f) {
    f.field("isFull", &Inventory::isFull);
    f.field("slots", &Inventory::slots);
}

SG_COMPONENT(Inventory)

namespace items {

int first_free_slot(const Inventory& inventory) {
    // A slot without an entry in isFull counts as taken, so an empty table gives -1.
    for (int i = 0; i < kSlots; ++i)
        if (static_cast<std::size_t>(i) < inventory.isFull.size() && !inventory.isFull[static_cast<std::size_t>(i)]) return i;
    return -1;
}

Object* slot_object(Scene& scene, int index) {
    static constexpr const char* kPaths[kSlots] = {"Canvas/Slot/Slot0", "Canvas/Slot/Slot1", "Canvas/Slot/Slot2",
                                                   "Canvas/Slot/Slot3", "Canvas/Slot/Slot4"};
    if (index < 0 || index >= kSlots) return nullptr;
    return scene.find(kPaths[index]);
}

int put_in_first_free_slot(Scene& scene, const Inventory& inventory, std::string_view code) {
    const int free = first_free_slot(inventory);
    Object* slot = slot_object(scene, free);
    if (!slot) return -1;
    put_in_slot(scene, code, *slot);
    return free;
}

}  // namespace items
}  // namespace sg
