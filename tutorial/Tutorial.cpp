#include "tutorial/Tutorial.h"

#include "battle/EnemyNumber.h"
#include "battle/GameManager.h"
#include "economy/BuyTower.h"
#include "economy/HitPoint.h"
#include "economy/Money.h"
#include "enemies/TowerHealth.h"
#include "platform/fields.h"
#include "platform/store.h"
#include "platform/time.h"
#include "towers/TowerManager.h"

namespace sg {

namespace {

constexpr const char* kSpot = "yol (184)";
constexpr const char* kTowerPath = "AllTowers/yol (184)";
constexpr const char* kCraftedItem = "ad+crit";
constexpr const char* kOwnHealButton = "Canvas/TowerHealth/HealUp (1)";
constexpr float kBouncePeriod = 0.4f;
constexpr float kBounceDrop = 30;
constexpr float kFastestSpeed = 3;
constexpr int kHurtBelow = 99;     // the home tower has lost health once it is 99 or less
constexpr int kSkipGold = 400;
constexpr int kFullHealth = 100;
constexpr int kTwoBarrelTower = 2;

// The arrow's rest positions in the order the step table moves it (see default_arrow_positions).
enum Move : std::size_t {
    kBackToSpot, kToShop, kToStart, kToThunder, kToView, kToFirstItem, kToSecondItem, kToSpeed, kToHeal,
    kToCraft, kToInputs, kToCraftButton, kToClose, kToTower, kToBar, kToUpgrade, kMoves
};

// A button the player has used: it is there and rests, non-interactable.
bool used(Scene& scene, const char* path) {
    Object* button_object = scene.find(path);
    const auto* button = button_object ? button_object->get<Button>() : nullptr;
    return button && !button->interactable;
}

}  // namespace

std::vector<vec2> Tutorial::default_arrow_positions() {
    return {{-10, 50}, {70, -40},  {0, 0},     {360, 20},   {355, -80}, {-240, 10}, {-255, 20}, {-360, 110},
            {205, 110}, {-338, -50}, {-90, 110}, {-152, 0},  {-338, -50}, {-50, 100}, {-100, 110}, {-280, 15}};
}

void Tutorial::on_create() {
    tutorialOn = scene().store().get_int("Tutorial", 0);
    // done in an earlier battle: nothing of it runs, and "TutorialManager" counts as absent
    if (tutorialOn == 1) object().set_active(false);
}

void Tutorial::on_first_frame() {
    tutorialOn = scene().store().get_int("Tutorial", 0);
    if (tutorialOn == 1) {
        object().set_active(false);
        return;
    }
    if (arrow) arrow->object().set_active(true);
    if (Object* manager = scene().find("GameManager")) gmScript = manager->get<GameManager>();
    if (Object* spawner = scene().find("GameManager/EnemyScript")) enemyNumber = spawner->get<EnemyNumber>();
    if (Object* wallet = scene().find("GameManager/MoneyManager")) money = wallet->get<Money>();
    x.assign(20, 0);
    if (arrowPositions.size() < kMoves) arrowPositions = default_arrow_positions();  // a short list from the scene
    rectArrow = arrow ? arrow->object().get<ScreenRect>() : nullptr;
    pos = arrowPositions[kBackToSpot];
    invoke_repeating([](Component& self) { static_cast<Tutorial&>(self).UpAndDown(); }, 0, kBouncePeriod);
}

void Tutorial::bounce_once() {
    if (rectArrow) rectArrow->set_anchored_position(up ? pos : pos - vec2(0, kBounceDrop));
    up = !up;
}

// cancel: stop the running bounce first; flip: turn the arrow round in the screen's plane.
void Tutorial::move_arrow(std::size_t position, bool cancel, bool flip, Bounce bounce) {
    pos = arrowPositions[position];
    arrowMove = static_cast<int>(position);
    if (cancel) cancel_invokes();
    if (flip && arrow) arrow->object().rotate_local(vec3(0, 0, 1), 180);
    if (bounce == Bounce::up_and_down)
        invoke_repeating([](Component& self) { static_cast<Tutorial&>(self).UpAndDown(); }, 0, kBouncePeriod);
    else
        invoke_repeating([](Component& self) { static_cast<Tutorial&>(self).ArrowCastle(); }, 0, kBouncePeriod);
}

Object* Tutorial::tower() const { return scene().find(kTowerPath); }

void Tutorial::on_frame() {
    if (tutorialOn == 1) {
        end_of_tutorial();
        return;
    }
    if (skipButton) skipButton->set_active(true);
    show_own_heal_button();
    show_pop_up_of_index();
    run_step();
}

// The pop-ups go with the tutorial: left shown they would cover the battle for the rest of it.
void Tutorial::end_of_tutorial() {
    for (const ObjectRef& pop_up : popUps)
        if (pop_up) pop_up->set_active(false);
    if (startPopUp) startPopUp->set_active(false);
    if (arrow) arrow->object().set_active(false);
    if (skipButton) skipButton->set_active(false);
    // our heal button goes too; the regular one under it stays for the rest of the battle
    if (Object* heal = scene().find_any(kOwnHealButton)) scene().destroy(*heal);
    scene().destroy(object());
}

// Our heal button stands over the regular one and is shown with it, so the heal step waits for a
// press on a button of the tutorial's own.
void Tutorial::show_own_heal_button() {
    Object* own = scene().find_any(kOwnHealButton);
    if (!own) return;
    Object* finish = scene().find("Finish");
    const auto* home = finish ? finish->get<TowerHealth>() : nullptr;
    own->set_active(home && home->healUp && home->healUp->active_self());
}

void Tutorial::show_pop_up_of_index() {
    for (std::size_t k = 0; k < popUps.size(); ++k)
        if (popUps[k]) popUps[k]->set_active(static_cast<int>(k) == index);
    if (startPopUp) startPopUp->set_active(index == -1);
}

void Tutorial::run_step() {
    Scene& s = scene();
    switch (index) {
        case -1:
            if (tower()) {
                // a battle loaded again with our tower already standing: pressing its spot chooses
                // nothing any more, so the steps of choosing and buying are behind us
                move_arrow(kToStart, true, true, Bounce::arrow_castle);
                index = 1;
            } else if (money && money->scriptName == kSpot) {
                move_arrow(kToShop, true, false, Bounce::up_and_down);
                index = 0;
            }
            break;
        case 0:
            if (money && money->scriptName != kSpot) {
                // another spot was chosen: back to pointing at ours, the bounce left running
                rectArrow = arrow ? arrow->object().get<ScreenRect>() : nullptr;
                move_arrow(kBackToSpot, false, false, Bounce::up_and_down);
                index = -1;
            } else if (tower()) {
                move_arrow(kToStart, true, true, Bounce::arrow_castle);
                index = 1;
            }
            break;
        case 1:
            if (enemyNumber && enemyNumber->tutorial) {
                move_arrow(kToThunder, true, false, Bounce::up_and_down);
                index = 2;
            }
            break;
        case 2:
            if (used(s, "Canvas/ShopPanel/RawImage (5)")) {
                move_arrow(kToView, true, true, Bounce::up_and_down);
                index = 3;
            }
            break;
        case 3:
            if (s.find("Cameras/Camera (1)")) {
                move_arrow(kToFirstItem, true, true, Bounce::arrow_castle);
                index = 4;
            }
            break;
        case 4:
            if (!s.find("TutorialManager/slow")) {
                move_arrow(kToSecondItem, true, false, Bounce::arrow_castle);
                index = 5;
            }
            break;
        case 5:
            if (!s.find("TutorialManager/slow (1)")) {
                move_arrow(kToSpeed, true, false, Bounce::arrow_castle);
                index = 10;
            }
            break;
        case 10: {
            if (s.time().speed() == kFastestSpeed) cancel_invokes();  // the arrow stands still
            Object* finish = s.find("Finish");
            const auto* home = finish ? finish->get<TowerHealth>() : nullptr;
            if (home && home->towerHealth <= kHurtBelow) {
                move_arrow(kToHeal, false, false, Bounce::arrow_castle);
                index = 6;
            }
            break;
        }
        case 6:
            if (used(s, kOwnHealButton)) {
                move_arrow(kToCraft, true, true, Bounce::up_and_down);
                index = 7;
            }
            break;
        case 7:
            if (!geri && s.find("ItemCraft")) {
                move_arrow(kToInputs, true, true, Bounce::arrow_castle);
                index = 8;
            } else if (geri && !s.find("ItemCraft")) {
                move_arrow(kToTower, true, false, Bounce::up_and_down);
                index = 9;
            }
            break;
        case 8: {
            Object* first = s.find("Canvas/Slot/Slot0");
            Object* second = s.find("Canvas/Slot/Slot1");
            if (!itemlerAlindi) {
                if (first && second && first->child_count() == 0 && second->child_count() == 0) {
                    move_arrow(kToCraftButton, true, true, Bounce::up_and_down);
                    itemlerAlindi = true;
                }
            } else if (first && first->child_count() > 0) {
                move_arrow(kToClose, true, false, Bounce::up_and_down);
                geri = true;
                index = 7;
            }
            break;
        }
        case 9: {
            const bool selected = gmScript && gmScript->tempTowerName == kSpot;
            if (selected && x[0] == 0) {
                x[0] = 1;
                move_arrow(kToBar, true, true, Bounce::arrow_castle);
            }
            Object* built = tower();
            const auto* slots = built ? built->get<TowerManager>() : nullptr;
            if (selected && slots && slots->Item0 == kCraftedItem) {
                move_arrow(kToUpgrade, true, true, Bounce::arrow_castle);
                index = 11;
            }
            break;
        }
        case 11: {
            Object* built = tower();
            const auto* level = built ? built->get<HitPoint>() : nullptr;
            if (level && level->currentLevel == HitPoint::Level2) {
                s.store().set_int("Tutorial", 1);
                s.store().set_string("Item0yol (184)", kCraftedItem);
                tutorialOn = 1;
            }
            break;
        }
        default: break;
    }
}

void Tutorial::SkipTutorial() {
    Scene& s = scene();
    Store& store = s.store();
    if (!tower()) {
        // the two-barrel tower on our spot, free of charge; a spot chosen and not yet bought would
        // stop the wallet from placing, so the choice is taken as made
        Object* spot = s.find("Place/yol (184)");
        auto* site = spot ? spot->get<BuyTower>() : nullptr;
        if (site) site->Tut();
        if (money) {
            money->alindi = true;
            money->Place(kTwoBarrelTower);
        }
        // the spot is built, as after a buy: a press on its pad no longer opens the shop there
        if (site && tower()) site->available = false;
        store.set_int("availableyol (184)", 1);
        if (Object* built = tower()) {
            if (auto* slots = built->get<TowerManager>()) slots->Item0 = kCraftedItem;
            if (auto* level = built->get<HitPoint>()) level->currentLevel = HitPoint::Level2;
        }
        store.set_string("Item0yol (184)", kCraftedItem);
        store.set_int("Levelyol (184)", 2);
    } else {
        Object* built = tower();
        if (auto* slots = built->get<TowerManager>(); slots && slots->Item0 != kCraftedItem) {
            slots->Item0 = kCraftedItem;
            store.set_string("Item0yol (184)", kCraftedItem);
        }
        if (auto* level = built->get<HitPoint>(); level && level->currentLevel != HitPoint::Level2) level->UpgradeLevel();
    }

    for (int i = 0; i < 5; ++i) {
        Object* slot = s.find("Canvas/Slot/Slot" + std::to_string(i));
        if (slot && slot->child_count() > 0) s.destroy(*slot->child(0));
    }
    if (Object* enemies = s.find("AllEnemies")) {
        const std::size_t n = enemies->child_count();
        for (std::size_t i = 0; i < n; ++i) {
            char name[24];
            std::string path = "AllEnemies/";
            path += EnemyNumber::enemy_name(static_cast<int>(i), name);
            if (Object* enemy = s.find(path)) s.destroy(*enemy);
        }
    }
    if (money) {
        money->money = kSkipGold;
        money->save_balance();  // with the tower the skip stored
    }
    if (Object* finish = s.find("Finish"))
        if (auto* home = finish->get<TowerHealth>()) home->towerHealth = kFullHealth;
    store.set_int("TowerHealth", kFullHealth);
    tutorialOn = 1;
    store.set_int("Tutorial", 1);
}

void Tutorial::describe(Fields<Tutorial>& f) {
    f.field("tutorialOn", &Tutorial::tutorialOn);
    f.field("popUps", &Tutorial::popUps);
    f.field("index", &Tutorial::index);
    f.field("rectArrow", &Tutorial::rectArrow);
    f.field("pos", &Tutorial::pos);
    f.field("gmScript", &Tutorial::gmScript);
    f.field("arrow", &Tutorial::arrow);
    f.field("enemyNumber", &Tutorial::enemyNumber);
    f.field("money", &Tutorial::money);
    f.field("itemlerAlindi", &Tutorial::itemlerAlindi);
    f.field("geri", &Tutorial::geri);
    f.field("x", &Tutorial::x);
    f.field("up", &Tutorial::up);
    f.field("skipButton", &Tutorial::skipButton);
    f.field("arrowPositions", &Tutorial::arrowPositions);
    f.field("arrowMove", &Tutorial::arrowMove);
    f.field("startPopUp", &Tutorial::startPopUp);
    f.operation("SkipTutorial", &Tutorial::SkipTutorial);
}

SG_COMPONENT(Tutorial)

}  // namespace sg
