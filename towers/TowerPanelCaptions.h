#pragma once
// What the tower panel and the shop say about the selected tower, besides its stats: its kind
// ("Double tower"), its items' names under their pictures, and the Upgrade button's price or
// "Max". Presentation only: it reads the selected tower and changes nothing; the item names are
// the scene's table from item codes to the names a player reads.
#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/ui.h"

namespace sg {

class GameManager;

class TowerPanelCaptions : public Component {
public:
    Ref<Label> title;                  // the panel's heading
    std::vector<ObjectRef> itemNames;  // one label under each of the panel's three item pictures
    Ref<Label> upgrade;                // the Upgrade button's caption
    std::vector<std::string> kinds;    // tower tags and the names shown for them, side by side
    std::vector<std::string> kindNames;
    std::vector<std::string> codes;    // item codes and their names, side by side
    std::vector<std::string> names;

    void on_first_frame() override;
    void on_frame() override;

    // The name shown for a code of `codes` (or a tag of `kinds`); the code itself when the table
    // has none.
    static const std::string& name_in(const std::vector<std::string>& keys, const std::vector<std::string>& values,
                                      const std::string& key);

    static const TypeInfo& static_type();
    static void describe(Fields<TowerPanelCaptions>& f);

private:
    void write(Label* label, const std::string& text);

    Ref<GameManager> gameManager_;
    std::string shown_tower_;  // the selection the captions were written for
    ObjectRef tower_;
    int shown_level_ = -1;
    std::string shown_items_[3];
    std::string buffer_;
};

}  // namespace sg
