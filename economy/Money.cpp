#include "economy/Money.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>

#include "economy/BuyTower.h"
#include "economy/HitPoint.h"
#include "platform/fields.h"
#include "platform/store.h"

namespace sg {

namespace {

constexpr int kStartingBalance = 3500;
constexpr float kMessageSeconds = 0.5f;

// The four kinds by their stored code: price, the flag a buy sets, the template, and where the
// template stands relative to the spot (the range and two-barrel models are off their pads).
struct TowerKind {
    int price;
    bool Money::*flag;
    ObjectRef Money::*original;
    vec3 offset;
};
const TowerKind kKinds[] = {
    {500, &Money::normalTow, &Money::go1, vec3(0, 0, 0)},
    {700, &Money::rangeTow, &Money::go2, vec3(-0.14f, 0, 0.38f)},
    {900, &Money::mulTow, &Money::go3, vec3(0, -0.17f, 0)},
    {1000, &Money::teslaTow, &Money::go4, vec3(0, 0, 0)},
};

}  // namespace

int Money::price_of(int kind) {
    return kind >= 0 && kind < static_cast<int>(std::size(kKinds)) ? kKinds[kind].price : 0;
}

int add_gold(int balance, int amount) {
    const std::int64_t sum = static_cast<std::int64_t>(balance) + amount;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

void Money::on_first_frame() {
    money = scene().store().get_int("Money", kStartingBalance);
    // kept even if a wave hid the button before this frame: its being shown is what we ask later
    startButton = scene().find_any("Canvas/StartBut");
    alindi = true;
}

void Money::on_frame() {
    // gold earned during a wave reaches the store when the wave is over
    if (startButton.shown()) scene().store().set_int("Money", money);
    if (tx1) {
        char digits[16];
        const auto written = std::to_chars(digits, digits + sizeof digits, money);
        const std::string_view shown(digits, static_cast<std::size_t>(written.ptr - digits));
        if (tx1->text != shown) tx1->text.assign(shown);
    }
}

void Money::ButtonClick() { sell(0); }

void Money::ButtonClick1() { sell(1); }

void Money::ButtonClick2() { sell(2); }

void Money::TeslaButon() { sell(3); }

void Money::sell(int code) {
    if (alindi) return;
    const TowerKind& kind = kKinds[code];
    if (money < kind.price) {
        start_routine(Bakiye());
        return;
    }
    money -= kind.price;
    this->*kind.flag = true;
    Buy();
}

void Money::Buy() {
    alindi = true;
    Place(-1);
    Object* spot = scene().find("Place/" + scriptName);
    buyTower = spot ? spot->get<BuyTower>() : nullptr;
    if (buyTower) buyTower->available = false;
    scene().store().set_int("available" + scriptName, 1);
    save_balance();
}

void Money::save_balance() { scene().store().set_int("Money", money); }

void Money::Place(int towerType) {
    if (tower == vec3(0) || !alindi) return;
    int code;
    if (towerType == 0 || normalTow) code = 0;
    else if (towerType == 1 || rangeTow) code = 1;
    else if (towerType == 2 || mulTow) code = 2;
    else if (towerType == 3 || teslaTow) code = 3;
    else return;  // a stored kind no shop sells builds nothing
    const TowerKind& kind = kKinds[code];

    if (const Object* original = (this->*kind.original).get()) {
        Object* built = scene().spawn(*original, tower + kind.offset, quat(1, 0, 0, 0), scene().find("AllTowers"));
        // every per-spot key and the pad under the tower are found through this name
        built->set_name(scriptName);
    }
    scene().store().set_int("TowerType" + scriptName, code);
    this->*kind.flag = false;
}

Routine Money::Bakiye() {
    if (text) text->set_active(true);
    co_await wait_seconds(kMessageSeconds);
    if (text) text->set_active(false);
}

void Money::OpenUpgradeMenu() {
    if (startButton.shown()) towerHitPointScript = tower_upgrade();
}

void Money::UpgraButton() {
    towerHitPointScript = tower_upgrade();
    if (towerHitPointScript) towerHitPointScript->UpgradeLevel();
}

HitPoint* Money::tower_upgrade() const {
    // the pad under a tower carries the same name and was made first, so a bare-name find would
    // give the pad: the tower is looked for where towers live
    if (TowerName.empty()) return nullptr;
    Object* tower_object = scene().find("AllTowers/" + TowerName);
    return tower_object ? tower_object->get<HitPoint>() : nullptr;
}

void Money::describe(Fields<Money>& f) {
    f.field("allTow", &Money::allTow);
    f.field("alindi", &Money::alindi);
    f.field("tx1", &Money::tx1);
    f.field("tx2", &Money::tx2);
    f.field("text", &Money::text);
    f.field("money", &Money::money);
    f.field("go", &Money::go);
    f.field("buyGo", &Money::buyGo);
    f.field("normalTow", &Money::normalTow);
    f.field("rangeTow", &Money::rangeTow);
    f.field("mulTow", &Money::mulTow);
    f.field("teslaTow", &Money::teslaTow);
    f.field("tower", &Money::tower);
    f.field("go1", &Money::go1);
    f.field("go2", &Money::go2);
    f.field("go3", &Money::go3);
    f.field("go4", &Money::go4);
    f.field("scriptName", &Money::scriptName);
    f.field("TowerName", &Money::TowerName);
    f.field("buyTower", &Money::buyTower);
    f.field("startButton", &Money::startButton);
    f.field("upgradePanel", &Money::upgradePanel);
    f.field("towerHitPointScript", &Money::towerHitPointScript);
    f.operation("ButtonClick", &Money::ButtonClick);
    f.operation("ButtonClick1", &Money::ButtonClick1);
    f.operation("ButtonClick2", &Money::ButtonClick2);
    f.operation("TeslaButon", &Money::TeslaButon);
    f.operation("OpenUpgradeMenu", &Money::OpenUpgradeMenu);
    f.operation("UpgraButton", &Money::UpgraButton);
}

SG_COMPONENT(Money)

}  // namespace sg
