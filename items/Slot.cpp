#include "items/Slot.h"

#include "items/Inventory.h"
#include "items/ItemCodes.h"
#include "platform/fields.h"
#include "platform/store.h"

namespace sg {

void Slot::on_first_frame() {
    // found hidden too, like the towers' slots: a start button hidden at this moment would
    // otherwise never let the bar be stored again
    startBut = scene().find_any("Canvas/StartBut");
    if (Object* manager = scene().find("GameManager")) inventory = manager->get<Inventory>();

    key_ = "Slot" + std::to_string(i);
    defaultValue = scene().store().get_string(key_, "");
    if (!defaultValue.empty()) items::put_in_slot(scene(), items::code_of(defaultValue), object());
}

void Slot::on_frame() {
    const bool holds = object().child_count() > 0;
    if (inventory && i >= 0 && static_cast<std::size_t>(i) < inventory->isFull.size())
        inventory->isFull[static_cast<std::size_t>(i)] = holds;
    // during a wave nothing is written: the stored bar is the bar as the last wave found it
    if (startBut.shown()) scene().store().set_string(key_, holds ? object().child(0)->name() : std::string_view());
}

void Slot::describe(Fields<Slot>& f) {
    f.field("inventory", &Slot::inventory);
    f.field("i", &Slot::i);
    f.field("defaultValue", &Slot::defaultValue);
    f.field("startBut", &Slot::startBut);
}

SG_COMPONENT(Slot)

}  // namespace sg
