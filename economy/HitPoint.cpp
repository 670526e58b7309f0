#include "economy/HitPoint.h"

#include <limits>

#include "battle/GameManager.h"
#include "economy/Money.h"
#include "platform/fields.h"
#include "platform/input.h"
#include "platform/store.h"
#include "towers/Electric.h"
#include "towers/KuleHit.h"
#include "towers/MultipleTower.h"

namespace sg {

namespace {

const vec4 kLevel2Colour(0, 1, 0, 1);
const vec4 kLevel3Colour(0, 0, 1, 1);

constexpr int kBonusAd = 5;
constexpr float kBonusRange = 1.0f;
constexpr float kBonusAs = 0.25f;

constexpr float kMessageSeconds = 1.0f;
// The press that highlighted the pad must not also end the highlight.
constexpr float kPressGrace = 0.1f;
// The tower properties panel slides in from the left.
constexpr float kShownPanelX = 100;

// Gold for the next level, by the tower's tag.
struct UpgradeCost {
    const char* tag;
    int toLevel2;
    int toLevel3;
};
constexpr UpgradeCost kCosts[] = {
    {"Normal", 1000, 2000},
    {"Range", 1500, 3000},
    {"Multi", 2000, 4000},
    {"tesla", 3000, 6000},
};

const UpgradeCost* cost_for(const std::string& tag) {
    for (const UpgradeCost& cost : kCosts)
        if (tag == cost.tag) return &cost;
    return nullptr;
}

// The stats an upgrade raises, on whichever firing component the tower has.
struct Stats {
    int* Ad = nullptr;
    float* Range = nullptr;
    float* As = nullptr;
};

template <class Tower>
Stats stats_of(const Ref<Tower>& firing) {
    Tower* tower = firing.get();
    return tower ? Stats{&tower->Ad, &tower->Range, &tower->As} : Stats{};
}

void add_bonus(const Stats& stats, float range) {
    *stats.Ad = *stats.Ad > std::numeric_limits<int>::max() - kBonusAd ? std::numeric_limits<int>::max()
                                                                         : *stats.Ad + kBonusAd;
    *stats.Range += range;
    *stats.As += kBonusAs;
}

}  // namespace

void HitPoint::on_first_frame() {
    mat0 = scene().resources().load<Material>("mat0");
    mat1 = scene().resources().load<Material>("Selector");
    Object* pad = scene().find("Place/" + object().name());
    rend = pad ? pad->get<Renderer>() : nullptr;
    key.assign(3, true);

    kuleHit = get<KuleHit>();
    electric = get<Electric>();
    multipleTower = get<MultipleTower>();
    if (Object* wallet = scene().find("GameManager/MoneyManager")) money = wallet->get<Money>();
    hitSound = get<SoundSource>();
    if (Object* manager = scene().find("GameManager")) gameManager = manager->get<GameManager>();

    // a tower rebuilt at a stored level gets the bonuses of every level up to it, on its next frame
    const int stored = scene().store().get_int("Level" + object().name(), 0);
    if (stored == 2) {
        currentLevel = Level2;
        tint(kLevel2Colour);
    } else if (stored == 3) {
        currentLevel = Level3;
        tint(kLevel3Colour);
    } else {
        currentLevel = Level1;
    }

    if (Object* warning = scene().find("Canvas/Warning")) zikkim = warning->get<Label>();
}

void HitPoint::on_frame() {
    if (hitSound && gameManager) hitSound->set_mute(!gameManager->gameSound);

    // a tower at the last level has been through the second too: one rebuilt at Level3 (or
    // upgraded twice before its next frame) gets both bonuses, as one upgraded in play does
    if (key.size() < 2) return;
    const bool level2_due = (currentLevel == Level2 || currentLevel == Level3) && key[0];
    const bool level3_due = currentLevel == Level3 && key[1];
    if (!level2_due && !level3_due) return;

    const std::string& tag = object().tag();
    Stats stats;
    // the tesla's reach grows only at the last level
    float level2_range = kBonusRange;
    if (tag == "Normal" || tag == "Range") {
        stats = stats_of(kuleHit);
    } else if (tag == "Multi") {
        stats = stats_of(multipleTower);
    } else if (tag == "tesla") {
        stats = stats_of(electric);
        level2_range = 0;
    }
    if (!stats.Ad) return;
    if (level2_due) {
        key[0] = false;
        add_bonus(stats, level2_range);
    }
    if (level3_due) {
        key[1] = false;
        add_bonus(stats, kBonusRange);
    }
}

int HitPoint::upgrade_price() const {
    const UpgradeCost* cost = cost_for(object().tag());
    if (!cost || currentLevel == Level3) return 0;
    return currentLevel == Level2 ? cost->toLevel3 : cost->toLevel2;
}

void HitPoint::UpgradeLevel() {
    upgradeAccepted = false;
    if (currentLevel == Level3) {
        maksLevel = true;
        start_routine(Text());
        return;
    }

    const UpgradeCost* cost = cost_for(object().tag());
    const int price = upgrade_price();
    if (cost && money && money->money >= price) {
        money->money -= price;
        upgradeAccepted = true;
    } else {
        notEnoughMoneyUpgrade = true;
        start_routine(Text());
        return;
    }

    // the bonus itself lands with the next frame
    if (currentLevel == Level2) {
        tint(kLevel3Colour);
        store_level(3);
        currentLevel = Level3;
    } else {
        store_level(2);
        tint(kLevel2Colour);
        currentLevel = Level2;
    }
    // the level is stored at once, so its price is too
    money->save_balance();
}

Routine HitPoint::Text() {
    if (zikkim) {
        if (maksLevel) zikkim->text = "You Reached Maximum Level !!";
        else if (notEnoughMoneyUpgrade) zikkim->text = "Not Enough Money !!";
    }
    co_await wait_seconds(kMessageSeconds);
    // the label is shared: whatever another message wrote meanwhile goes too
    if (zikkim) zikkim->text.clear();
    notEnoughMoneyUpgrade = false;
    maksLevel = false;
}

void HitPoint::on_press() {
    // a tap on a control drawn over the tower must not change the selection
    if (!IsPointerOverUIObject()) {
        if (money) money->TowerName = object().name();
        if (gameManager) gameManager->tempTowerName = object().name();
        if (money) money->OpenUpgradeMenu();
    }
    if (gameManager) temTowName = gameManager->tempTowerName;
    invoke([](Component& self) { static_cast<HitPoint&>(self).hideSeek(); }, 0);
    invoke([](Component& self) { static_cast<HitPoint&>(self).Change(); }, 0);
}

void HitPoint::hideSeek() {
    Object* panel = scene().find("Canvas/TowerProperties");
    towRect = panel ? panel->get<ScreenRect>() : nullptr;
    // the panel slides at the height the layout gives it, whatever edge it is anchored to
    if (towRect) towRect->set_anchored_position(vec2(kShownPanelX, towRect->anchored_position.y));
}

void HitPoint::Change() {
    if (rend) rend->set_material(mat1);
    start_routine(Rechange());
}

Routine HitPoint::Rechange() {
    co_await wait_seconds(kPressGrace);
    co_await wait_until([this] { return scene().input().pointer_went_down(); });
    if (rend) rend->set_material(mat0);
}

bool HitPoint::IsPointerOverUIObject() const {
    return scene().screen().pointer_over_control(scene().input().pointer_position());
}

void HitPoint::tint(vec4 colour) {
    if (auto* effect = object().get_in_children<ParticleEffect>()) effect->start_color = colour;
}

void HitPoint::store_level(int stored) { scene().store().set_int("Level" + object().name(), stored); }

void HitPoint::describe(Fields<HitPoint>& f) {
    f.field("notEnoughMoneyUpgrade", &HitPoint::notEnoughMoneyUpgrade);
    f.field("maksLevel", &HitPoint::maksLevel);
    f.field("upgradeAccepted", &HitPoint::upgradeAccepted);
    f.field("key", &HitPoint::key);
    f.field("currentLevel", &HitPoint::currentLevel);
    f.field("zikkim", &HitPoint::zikkim);
    f.field("money", &HitPoint::money);
    f.field("hitSound", &HitPoint::hitSound);
    f.field("gameManager", &HitPoint::gameManager);
    f.field("kuleHit", &HitPoint::kuleHit);
    f.field("electric", &HitPoint::electric);
    f.field("multipleTower", &HitPoint::multipleTower);
    f.field("rend", &HitPoint::rend);
    f.field("mat0", &HitPoint::mat0);
    f.field("mat1", &HitPoint::mat1);
    f.field("temTowName", &HitPoint::temTowName);
    f.field("towRect", &HitPoint::towRect);
    f.operation("UpgradeLevel", &HitPoint::UpgradeLevel);
    f.operation("hideSeek", &HitPoint::hideSeek);
    f.operation("Change", &HitPoint::Change);
}

SG_COMPONENT(HitPoint)

}  // namespace sg
