#include "battle/GameManager.h"

#include "battle/EnemyNumber.h"
#include "enemies/TowerHealth.h"
#include "items/Inventory.h"
#include "items/ItemCraft.h"
#include "platform/fields.h"
#include "platform/scene_loading.h"

namespace sg {

namespace {

constexpr float kPaused = 0;
constexpr float kNormalSpeed = 1;
constexpr float kFastestSpeed = 3;
constexpr int kMenuScene = 0;

// The tower properties panel slides out to the left.
constexpr float kHiddenPanelX = -100;

// The inventory bar's two heights, and where the opener tab sits with each: the tab stands beside
// the bar at the top edge, clear of the field's far build spots, and rises a little as the bar
// slides out of sight.
constexpr float kBarDown = 140;
constexpr float kBarUp = 210;
constexpr float kOpenerWithBarUp = -10;
constexpr float kOpenerWithBarDown = -20;

// Anchored positions go through float sums when the layout moves; a bar the player left alone
// still counts as standing at its height.
bool at(vec2 position, vec2 expected) { return glm::distance(position, expected) < 1e-3f; }

}  // namespace

void GameManager::on_first_frame() {
    itCraft = get<ItemCraft>();
    if (Object* spawner = scene().find("EnemyScript")) enem = spawner->get<EnemyNumber>();
    if (Object* finish = scene().find("Finish")) homeTower = finish->get<TowerHealth>();
    gameSound = true;
    pause = false;
}

// The game over freezes the battle under its panel until the restore or the restart: the speed
// and pause controls must not let it run on underneath.
bool GameManager::game_over() const { return homeTower && homeTower->panel.shown(); }

void GameManager::PauseButton() {
    if (game_over()) return;
    if (pauseMenu) pauseMenu->set_active(true);
    scene().time().set_speed(kPaused);
}

void GameManager::Cancel() {
    if (game_over()) return;
    if (pauseMenu) pauseMenu->set_active(false);
    scene().time().set_speed(kNormalSpeed);
}

void GameManager::TimeFast() {
    if (game_over()) return;
    Time& time = scene().time();
    // from a pause this resumes at normal speed, whatever the pause menu shows
    if (time.speed() < kFastestSpeed) time.set_speed(time.speed() + 1);
    else time.set_speed(kNormalSpeed);
}

void GameManager::LoadMenu() {
    // the menu must not open frozen when the battle was paused
    scene().time().set_speed(kNormalSpeed);
    scene().scene_loading().load(kMenuScene);
}

void GameManager::GameSound() { gameSound = !gameSound; }

void GameManager::GameMusic() { stopBGmusic = !stopBGmusic; }

void GameManager::hideSeek() {
    Object* panel = scene().find("Canvas/TowerProperties");
    towRect = panel ? panel->get<ScreenRect>() : nullptr;
    // the panel slides at the height the layout gives it, whatever edge it is anchored to
    if (towRect) towRect->set_anchored_position(vec2(kHiddenPanelX, towRect->anchored_position.y));
}

void GameManager::hideSeekShop() {
    Object* bar = scene().find("Canvas/Slot");
    Object* opener = scene().find("Canvas/SlotOpener");
    slot = bar ? bar->get<ScreenRect>() : nullptr;
    slotOpener = opener ? opener->get<ScreenRect>() : nullptr;
    if (!slot || !slotOpener) return;

    // the bar and its tab slide up and down together; each keeps its own x, so the tab may stand
    // beside the bar rather than under it
    const float lx = bar->local_position().x;
    const float tab_x = slotOpener->anchored_position.x;
    if (at(slot->anchored_position, vec2(lx, kBarDown))) {
        slot->set_anchored_position(vec2(lx, kBarUp));
        slotOpener->set_anchored_position(vec2(tab_x, kOpenerWithBarUp));
        if (ımage) ımage->rotate_local(vec3(0, 0, 1), 180);
    } else if (at(slot->anchored_position, vec2(lx, kBarUp))) {
        slot->set_anchored_position(vec2(lx, kBarDown));
        slotOpener->set_anchored_position(vec2(tab_x, kOpenerWithBarDown));
        if (ımage) ımage->rotate_local(vec3(0, 0, 1), 180);
    }
    // a bar the layout put anywhere else is not the player's to toggle
}

void GameManager::BlackSmith() {
    if (!craft) return;
    if (!craft->active_self()) open_craft_panel();
    else close_craft_panel();
}

void GameManager::open_craft_panel() {
    craft->set_active(true);
    // a bar slid out of sight comes back, so its items can be moved into the panel
    Object* bar = scene().find("Canvas/Slot");
    slot = bar ? bar->get<ScreenRect>() : nullptr;
    if (slot) {
        const float lx = bar->local_position().x;
        if (at(slot->anchored_position, vec2(lx, kBarUp))) {
            slot->set_anchored_position(vec2(lx, kBarDown));
            if (slotOpener) slotOpener->set_anchored_position(vec2(slotOpener->anchored_position.x, kOpenerWithBarDown));
            if (ımage) ımage->rotate_local(vec3(0, 0, 1), 180);
        }
    }
    if (slotOpenerObj) slotOpenerObj->set_active(false);
}

// The items still lying in the panel's two inputs go back to the first free slots of the bar.
void GameManager::close_craft_panel() {
    if (itCraft) {
        give_back_craft_input(itCraft->item0.get(), itCraft->item0name);
        give_back_craft_input(itCraft->item1.get(), itCraft->item1name);
    }
    if (slotOpenerObj) slotOpenerObj->set_active(true);
    craft->set_active(false);
}

// With every slot of the bar taken the input stays in the panel, to be found there when it opens
// again, rather than being lost.
void GameManager::give_back_craft_input(Picture* input, const std::string& code) {
    Inventory* inventory = itCraft->inventory.get();
    if (!input || !input->shows_picture() || !inventory) return;
    const int placed = items::put_in_first_free_slot(scene(), *inventory, code);
    if (placed < 0) return;
    input->texture = nullptr;
    inventory->isFull[static_cast<std::size_t>(placed)] = true;
}

void GameManager::describe(Fields<GameManager>& f) {
    f.field("Health", &GameManager::Health);
    f.field("enem", &GameManager::enem);
    f.field("EneNum", &GameManager::EneNum);
    f.field("x", &GameManager::x);
    f.field("gameSound", &GameManager::gameSound);
    f.field("pause", &GameManager::pause);
    f.field("stopBGmusic", &GameManager::stopBGmusic);
    f.field("tempTowerName", &GameManager::tempTowerName);
    f.field("pauseMenu", &GameManager::pauseMenu);
    f.field("itCraft", &GameManager::itCraft);
    f.field("z", &GameManager::z);
    f.field("playPause", &GameManager::playPause);
    f.field("bg", &GameManager::bg);
    f.field("craft", &GameManager::craft);
    f.field("slotOpenerObj", &GameManager::slotOpenerObj);
    f.field("towRect", &GameManager::towRect);
    f.field("slot", &GameManager::slot);
    f.field("slotOpener", &GameManager::slotOpener);
    f.field("ımage", &GameManager::ımage);
    f.field("im1", &GameManager::im1);
    f.field("im2", &GameManager::im2);
    f.field("homeTower", &GameManager::homeTower);
    f.operation("PauseButton", &GameManager::PauseButton);
    f.operation("Cancel", &GameManager::Cancel);
    f.operation("TimeFast", &GameManager::TimeFast);
    f.operation("LoadMenu", &GameManager::LoadMenu);
    f.operation("GameSound", &GameManager::GameSound);
    f.operation("GameMusic", &GameManager::GameMusic);
    f.operation("hideSeek", &GameManager::hideSeek);
    f.operation("hideSeekShop", &GameManager::hideSeekShop);
    f.operation("BlackSmith", &GameManager::BlackSmith);
}

SG_COMPONENT(GameManager)

}  // namespace sg
