#include "economy/BuyTower.h"

#include "economy/ChangeColor.h"
#include "economy/Money.h"
#include "platform/fields.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/store.h"
#include "platform/ui.h"

namespace sg {

namespace {

constexpr float kTowerHeight = 0.4f;
constexpr int kTowerKinds = 4;  // normal, range, multi, tesla

}  // namespace

void BuyTower::on_first_frame() {
    if (Object* wallet = scene().find("GameManager/MoneyManager")) money = wallet->get<Money>();
    availableInt = scene().store().get_int("available" + object().name(), 0);
    // only 0 and 1 mean anything; a value no buy writes leaves the spot as it was made, free
    if (availableInt == 0) available = true;
    else if (availableInt == 1) available = false;

    if (!available) {
        const std::string key = "TowerType" + object().name();
        towerType = scene().store().get_int(key, 0);
        if (towerType < 0 || towerType >= kTowerKinds) {
            // No tower can be rebuilt from it, and a spot that holds none must not stay blocked: it is
            // free to build on again, and the entry stays as it is until the player builds there.
            scene().log().line("spireguard: save: \"" + key + "\" holds " + std::to_string(towerType) +
                               ", which is no kind of tower (0 to 3); the spot is free to build on again");
            available = true;
        }
    }
    if (!available) {
        if (money) {
            money->alindi = true;
            money->scriptName = object().name();
            money->tower = site();
            money->Place(towerType);
        }
    }
    cc = get<ChangeColor>();
}

void BuyTower::on_press() {
    // a tap on a shop button over the spot is the button's, not the spot's
    if (IsPointerOverUIObject()) return;
    if (cc) cc->Change();
    if (!money) return;
    money->alindi = !available;
    if (available) {
        money->tower = site();
        money->scriptName = object().name();
    } else {
        // nothing can be bought onto a tower that already stands
        money->tower = vec3(0);
    }
}

void BuyTower::Tut() {
    if (!money) return;
    money->tower = site();
    money->scriptName = object().name();
}

bool BuyTower::IsPointerOverUIObject() const {
    return scene().screen().pointer_over_control(scene().input().pointer_position());
}

vec3 BuyTower::site() const {
    const vec3 at = object().position();
    return vec3(at.x, kTowerHeight, at.z);
}

void BuyTower::describe(Fields<BuyTower>& f) {
    f.field("range", &BuyTower::range);
    f.field("cc", &BuyTower::cc);
    f.field("money", &BuyTower::money);
    f.field("moneyManager", &BuyTower::moneyManager);
    f.field("availableInt", &BuyTower::availableInt);
    f.field("available", &BuyTower::available);
    f.field("towerType", &BuyTower::towerType);
    f.operation("Tut", &BuyTower::Tut);
}

SG_COMPONENT(BuyTower)

}  // namespace sg
