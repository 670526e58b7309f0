#include "items/ItemScript.h"

#include "items/Inventory.h"
#include "platform/fields.h"

namespace sg {

void ItemScript::on_first_frame() {
    if (Object* manager = scene().find("GameManager")) inventory = manager->get<Inventory>();
}

void ItemScript::on_press() {
    if (!inventory || object().destroy_pending()) return;
    for (std::size_t i = 0; i < inventory->slots.size(); ++i) {
        if (i < inventory->isFull.size() && inventory->isFull[i]) continue;
        Object* slot = inventory->slots[i].get();
        if (!slot) continue;  // a slot the scene left out takes nothing
        // marked at once, so a second pick-up in the same frame takes the next slot
        if (i < inventory->isFull.size()) inventory->isFull[i] = true;
        if (itemButton) scene().spawn(*itemButton, slot);
        if (effect) scene().spawn(*effect, object().position(), quat(1, 0, 0, 0));
        scene().destroy(object());
        return;
    }
    // every slot is full: the item stays where it lies, to be picked up later
}

void ItemScript::describe(Fields<ItemScript>& f) {
    f.field("inventory", &ItemScript::inventory);
    f.field("itemButton", &ItemScript::itemButton);
    f.field("effect", &ItemScript::effect);
}

SG_COMPONENT(ItemScript)

}  // namespace sg
