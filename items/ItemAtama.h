#pragma once
// On every inventory item: a press puts the item into a free input of the craft panel while the
// panel is open, and otherwise into the first empty item slot of the tower the player selected
// last. Either way the item leaves the bar.
#include <string>

#include "platform/scene.h"
#include "platform/ui.h"

namespace sg {

class GameManager;
class ItemCraft;

class ItemAtama : public Component {
public:
    Ref<GameManager> gameManager;  // the battle controller on "GameManager"
    std::string TowerName;         // the tower pressed last, copied every frame
    ObjectRef craftMenu;           // "Canvas/ItemCraft" while it is shown
    Ref<Picture> item0;            // the craft inputs "Canvas/ItemCraft/All/item0/Raw" and ".../item1/Raw"
    Ref<Picture> item1;
    Ref<Picture> thisRawImg;       // the item's own picture, named by its code
    Ref<ItemCraft> itemcraft;      // the crafting component on "GameManager"

    void on_first_frame() override;
    void on_frame() override;
    void AssignItem();

    static const TypeInfo& static_type();
    static void describe(Fields<ItemAtama>& f);

private:
    void into_craft_panel(Object& panel);
    void onto_selected_tower();
};

}  // namespace sg
