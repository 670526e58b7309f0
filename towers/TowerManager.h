#pragma once
// A tower's three item slots, kept in the store between runs, and the shared properties panel
// (damage, attack speed, range, level and the slots' pictures) filled for the selected tower.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/rendering.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace sg {

class GameManager;

class TowerManager : public Component {
public:
    std::string Item0;  // the item codes of slots 1, 2 and 3; "" is an empty slot
    std::string Item1;
    std::string Item2;
    Ref<Label> Ad;      // the panel's labels
    Ref<Label> As;
    Ref<Label> Range;
    Ref<Label> Level;
    Ref<Picture> item0Image;  // the panel's pictures of the three slots
    Ref<Picture> item1Image;
    Ref<Picture> item2Image;
    Ref<GameManager> gameManager;
    ObjectRef startBut;  // "Canvas/StartBut", shown between waves

    void on_first_frame() override;
    void on_frame() override;
    void Refresh();

    static const TypeInfo& static_type();
    static void describe(Fields<TowerManager>& f);

private:
    // What a slot's picture was loaded for: the selected tower refreshes the panel every frame, and
    // a code that has not changed is not looked up again.
    struct SlotPicture {
        bool loaded = false;
        std::string code;
        std::shared_ptr<const Texture> texture;
    };
    void show_slot(SlotPicture& slot, const std::string& code, Picture* picture);

    std::array<std::string, 3> keys_;  // "Item0" + name and so on, made once for the writes between waves
    struct Written {
        bool known = false;
        std::array<std::string, 3> items;  // the slots as last written
        std::uint64_t changes = 0;         // the store's count of changes right after
    };
    Written written_;
    std::array<SlotPicture, 3> pictures_;
    std::string path_;                 // reused for "ITEM/" + code
};

}  // namespace sg
