#pragma once
// The battle's controller on "GameManager": the settings many components read (sound, music, the
// selected tower) and the operations bound to the battle's buttons.
#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/ui.h"

namespace sg {

class EnemyNumber;
class ItemCraft;
class TowerHealth;

class GameManager : public Component {
public:
    Ref<Label> Health;            // declared, not used
    Ref<EnemyNumber> enem;        // found on the first frame at "EnemyScript"
    int EneNum = 2;               // not read by any other component
    int x = 0;                    // not read by any other component
    bool gameSound = false;       // sound effects on; set on the first frame
    bool pause = false;           // cleared on the first frame; not otherwise used
    bool stopBGmusic = false;     // background music off
    std::string tempTowerName;    // the tower the player selected last; empty until one is pressed
    ObjectRef pauseMenu;
    Ref<ItemCraft> itCraft;       // the crafting panel component on this object, taken on the first frame
    int z = 0;                    // not used
    std::vector<Ref<Image>> playPause;  // not used
    Ref<Image> bg;                // not used
    ObjectRef craft;              // the crafting panel
    ObjectRef slotOpenerObj;      // the inventory bar's opener tab, hidden while crafting
    Ref<ScreenRect> towRect;      // "Canvas/TowerProperties"
    Ref<ScreenRect> slot;         // "Canvas/Slot", the inventory bar
    Ref<ScreenRect> slotOpener;   // "Canvas/SlotOpener"
    ObjectRef ımage;              // the arrow on the opener tab, turned 180° at every bar toggle
    ObjectRef im1, im2;           // not used
    Ref<TowerHealth> homeTower;   // on "Finish": while its game-over panel is shown, speed and pause do nothing

    void on_first_frame() override;

    void PauseButton();
    void Cancel();
    void TimeFast();
    void LoadMenu();
    void GameSound();
    void GameMusic();
    void hideSeek();
    void hideSeekShop();
    void BlackSmith();

    static const TypeInfo& static_type();
    static void describe(Fields<GameManager>& f);

private:
    void open_craft_panel();
    void close_craft_panel();
    void give_back_craft_input(Picture* input, const std::string& code);
    bool game_over() const;
};

}  // namespace sg
