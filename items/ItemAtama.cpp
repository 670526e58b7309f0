#include "items/ItemAtama.h"

#include "battle/GameManager.h"
#include "items/ItemCodes.h"
#include "items/ItemCraft.h"
#include "platform/fields.h"
#include "towers/TowerManager.h"

namespace sg {

void ItemAtama::on_first_frame() {
    if (Object* manager = scene().find("GameManager")) {
        gameManager = manager->get<GameManager>();
        itemcraft = manager->get<ItemCraft>();
    }
    thisRawImg = get<Picture>();
}

void ItemAtama::on_frame() {
    if (gameManager && TowerName != gameManager->tempTowerName) TowerName = gameManager->tempTowerName;
}

void ItemAtama::AssignItem() {
    if (object().destroy_pending()) return;  // already on its way into the panel or onto a tower
    craftMenu = scene().find("Canvas/ItemCraft");
    if (craftMenu) into_craft_panel(*craftMenu);
    else onto_selected_tower();
}

void ItemAtama::into_craft_panel(Object& panel) {
    Object* first = panel.find_child("All/item0/Raw");
    Object* second = panel.find_child("All/item1/Raw");
    item0 = first ? first->get<Picture>() : nullptr;
    item1 = second ? second->get<Picture>() : nullptr;
    // an item without its picture would leave nothing in the panel to craft or give back
    if (!thisRawImg || !thisRawImg->shows_picture()) return;

    std::string* name = nullptr;
    Picture* target = nullptr;
    if (item0 && !item0->shows_picture()) {
        target = item0.get();
        name = itemcraft ? &itemcraft->item0name : nullptr;
    } else if (item1 && !item1->shows_picture()) {
        target = item1.get();
        name = itemcraft ? &itemcraft->item1name : nullptr;
    }
    if (!target) return;  // both inputs are taken: the item keeps its slot
    target->texture = thisRawImg->texture;
    if (name) name->assign(items::code_of(object().name()));
    scene().destroy(object());
}

void ItemAtama::onto_selected_tower() {
    if (TowerName.empty()) return;  // no tower pressed since the battle began
    Object* tower = scene().find("AllTowers/" + TowerName);
    auto* slots = tower ? tower->get<TowerManager>() : nullptr;
    if (!slots) return;
    for (std::string* slot : {&slots->Item0, &slots->Item1, &slots->Item2}) {
        if (!slot->empty()) continue;
        *slot = object().tag();
        scene().destroy(object());
        return;
    }
    // all three slots hold an item: this one keeps its place in the bar
}

void ItemAtama::describe(Fields<ItemAtama>& f) {
    f.field("gameManager", &ItemAtama::gameManager);
    f.field("TowerName", &ItemAtama::TowerName);
    f.field("craftMenu", &ItemAtama::craftMenu);
    f.field("item0", &ItemAtama::item0);
    f.field("item1", &ItemAtama::item1);
    f.field("thisRawImg", &ItemAtama::thisRawImg);
    f.field("itemcraft", &ItemAtama::itemcraft);
    f.operation("AssignItem", &ItemAtama::AssignItem);
}

SG_COMPONENT(ItemAtama)

}  // namespace sg
