/*
 * Compares the selected tower's name, level and item codes each frame with those last shown, and
 * rewrites only the captions whose source differs. A new selection resets the remembered values,
 * which forces the level and item checks further down to write again.
 */
#include "towers/TowerPanelCaptions.h"

#include "battle/GameManager.h"
#include "economy/HitPoint.h"
#include "platform/fields.h"
#include "towers/TowerManager.h"

namespace sg {

// The first match wins, and entries past the shorter list are ignored: keys {a, b} with values {A}
// turn b into b. The result refers into values or to key itself, so neither may be a temporary
// that ends before the result is used.
const std::string& TowerPanelCaptions::name_in(const std::vector<std::string>& keys,
                                               const std::vector<std::string>& values, const std::string& key) {
    for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i)
        if (keys[i] == key) return values[i];
    return key;
}

void TowerPanelCaptions::on_first_frame() {
    if (Object* manager = scene().find("GameManager")) gameManager_ = manager->get<GameManager>();
}

void TowerPanelCaptions::write(Label* label, const std::string& text) {
    if (label && label->text != text) label->text = text;
}

void TowerPanelCaptions::on_frame() {
    if (!gameManager_) return;
    const std::string& selected = gameManager_->tempTowerName;
    // An empty tower_ also leads here, so a selected tower that was not found is searched for
    // again on the next frame.
    if (selected != shown_tower_ || !tower_) {
        shown_tower_ = selected;
        buffer_.assign("AllTowers/").append(selected);
        tower_ = selected.empty() ? nullptr : scene().find(buffer_);
        shown_level_ = -1;
        // An empty string would not do: it is the code of an empty slot, which would then pass for
        // already shown and leave the previous tower's item name standing.
        for (std::string& item : shown_items_) item.assign(1, '\0');  // nothing an item code can be
    }
    Object* tower = tower_.get();
    const HitPoint* hit_point = tower ? tower->get<HitPoint>() : nullptr;
    const TowerManager* items = tower ? tower->get<TowerManager>() : nullptr;
    // -2 stands for no HitPoint and differs from the reset value -1, so such a selection still
    // gets the plain caption.
    const int level = hit_point ? static_cast<int>(hit_point->currentLevel) : -2;
    // a change of tower, level, price or item is rare: the texts are written only then
    if (level != shown_level_) {
        shown_level_ = level;
        if (tower) write(title.get(), name_in(kinds, kindNames, tower->tag()));
        if (!hit_point) {
            write(upgrade.get(), "Upgrade");
        } else if (hit_point->currentLevel == HitPoint::Level3) {
            write(upgrade.get(), "Max");
        } else {
            buffer_.assign("Upgrade ").append(std::to_string(hit_point->upgrade_price()));
            write(upgrade.get(), buffer_);
        }
    }
    // Without a TowerManager the item names stay as last written.
    if (!items) return;
    const std::string* codes_now[3] = {&items->Item0, &items->Item1, &items->Item2};
    for (std::size_t i = 0; i < 3; ++i) {
        if (*codes_now[i] == shown_items_[i]) continue;
        shown_items_[i] = *codes_now[i];
        if (i < itemNames.size() && itemNames[i])
            write(itemNames[i]->get<Label>(), name_in(codes, names, shown_items_[i]));
    }
}

void TowerPanelCaptions::describe(Fields<TowerPanelCaptions>& f) {
    f.field("title", &TowerPanelCaptions::title);
    f.field("itemNames", &TowerPanelCaptions::itemNames);
    f.field("upgrade", &TowerPanelCaptions::upgrade);
    f.field("kinds", &TowerPanelCaptions::kinds);
    f.field("kindNames", &TowerPanelCaptions::kindNames);
    f.field("codes", &TowerPanelCaptions::codes);
    f.field("names", &TowerPanelCaptions::names);
}

SG_COMPONENT(TowerPanelCaptions)

}  // namespace sg
