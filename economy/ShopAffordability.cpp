/*
 * Each frame compares the balance with the price of every button's kind and repaints an image only
 * when the answer flips. The first-frame call records the colours restored later and sizes both
 * per-button lists, so buttons must not grow afterwards.
 */
#include "economy/ShopAffordability.h"

#include "economy/Money.h"
#include "platform/fields.h"
#include "platform/ui.h"

namespace sg {

void ShopAffordability::on_first_frame() {
    if (Object* wallet = scene().find("GameManager/MoneyManager")) money_ = wallet->get<Money>();
    own_colors_.clear();
    for (const ObjectRef& button : buttons) {
        const Image* image = button ? button->get<Image>() : nullptr;
        // A button without an image still gets an entry, keeping indexes equal to kind codes.
        own_colors_.push_back(image ? image->color : vec4(1));
    }
    // -1 equals neither answer, so the first comparison always paints.
    shown_.assign(buttons.size(), -1);
}

void ShopAffordability::on_frame() {
    if (!money_) return;
    for (std::size_t kind = 0; kind < buttons.size(); ++kind) {
        const int affordable = money_->money >= Money::price_of(static_cast<int>(kind)) ? 1 : 0;
        if (affordable == shown_[kind]) continue;  // coloured only on a change
        shown_[kind] = affordable;
        if (Image* image = buttons[kind] ? buttons[kind]->get<Image>() : nullptr)
            image->color = affordable ? own_colors_[kind] : greyed;
    }
}

void ShopAffordability::describe(Fields<ShopAffordability>& f) {
    f.field("buttons", &ShopAffordability::buttons);
    f.field("greyed", &ShopAffordability::greyed);
}

SG_COMPONENT(ShopAffordability)

}  // namespace sg
