/*
 * Compares the tag of a slot's first child with the code last written for it, frame by frame, and
 * rewrites the caption only when they differ.
 */
#include "items/SlotCaptions.h"

#include "platform/fields.h"
#include "platform/ui.h"
#include "towers/TowerPanelCaptions.h"

namespace sg {

void SlotCaptions::on_frame() {
    // The shortest of the three lists sets the limit; shown_ has 8 entries, so a ninth slot gets
    // no caption.
    for (std::size_t i = 0; i < slots.size() && i < captions.size() && i < shown_.size(); ++i) {
        const Object* slot = slots[i].get();
        const Object* item = slot && !slot->children().empty() ? slot->children().front() : nullptr;
        static const std::string none;
        const std::string& code = item ? item->tag() : none;
        if (code == shown_[i]) continue;  // written only when the slot's item changes
        // Recorded even when there is no label. As shown_ starts out empty, a slot that is empty
        // from the beginning leaves its caption's text alone.
        shown_[i] = code;
        if (Label* label = captions[i] ? captions[i]->get<Label>() : nullptr)
            label->text = code.empty() ? none : TowerPanelCaptions::name_in(codes, names, code);
    }
}

void SlotCaptions::describe(Fields<SlotCaptions>& f) {
    f.field("slots", &SlotCaptions::slots);
    f.field("captions", &SlotCaptions::captions);
    f.field("codes", &SlotCaptions::codes);
    f.field("names", &SlotCaptions::names);
}

SG_COMPONENT(SlotCaptions)

}  // namespace sg
