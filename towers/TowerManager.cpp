#include "towers/TowerManager.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "battle/GameManager.h"
#include "economy/HitPoint.h"
#include "platform/fields.h"
#include "platform/input.h"
#include "platform/resources.h"
#include "platform/store.h"
#include "towers/Electric.h"
#include "towers/KuleHit.h"
#include "towers/MultipleTower.h"

namespace sg {

namespace {

template <class T>
Ref<T> panel_element(Scene& scene, std::string_view path) {
    // the panel may be out of sight when a tower is built, so hidden elements count too
    Object* element = scene.find_any(path);
    return element ? element->get<T>() : nullptr;
}

// The level's name, "Level1" to "Level3", cut into its first five letters and its last one with a
// space between: "Level 2". Empty for a tower without a level.
std::string_view level_text(const Object& tower, char (&buffer)[8]) {
    const auto* hit_point = tower.get<HitPoint>();
    if (!hit_point) return {};
    std::string_view name;
    switch (hit_point->currentLevel) {
        case HitPoint::Level1: name = "Level1"; break;
        case HitPoint::Level2: name = "Level2"; break;
        case HitPoint::Level3: name = "Level3"; break;
    }
    if (name.size() < 6) return {};  // a stored number outside the three levels names none
    name.substr(0, 5).copy(buffer, 5);
    buffer[5] = ' ';
    buffer[6] = name.back();
    return std::string_view(buffer, 7);
}

// A stat as the panel shows it: up to 7 significant digits, no trailing zeros, and always a point
// before the decimals. The game never sets a locale, so printf's C locale writes the point on every
// phone (the browser build's standard library has no floating-point to_chars). Values a tower never
// has (below 0.0001 or from ten million up) are written out in full rather than with an exponent.
std::string_view stat_text(float value, char (&buffer)[64]) {
    int written = std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    std::string_view text(buffer, static_cast<std::size_t>(std::clamp(written, 0, 63)));
    const std::size_t exponent_at = text.find('e');
    if (exponent_at == std::string_view::npos) return text;
    int exponent = 0;
    std::from_chars(text.data() + exponent_at + 1 + (text[exponent_at + 1] == '+' ? 1 : 0), text.data() + text.size(),
                    exponent);
    const int decimals = exponent >= 6 ? 0 : 6 - exponent;
    written = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(value));
    text = std::string_view(buffer, static_cast<std::size_t>(std::clamp(written, 0, 63)));
    if (text.find('.') != std::string_view::npos) {
        while (text.back() == '0') text.remove_suffix(1);
        if (text.back() == '.') text.remove_suffix(1);
    }
    return text;
}

std::string_view whole_text(int value, char (&buffer)[64]) {
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string_view(buffer, static_cast<std::size_t>(written.ptr - buffer));
}

// Writes only a text that changed: the selected tower refreshes the panel every frame.
void set_text(Label* label, std::string_view text) {
    if (label && label->text != text) label->text.assign(text);
}

}  // namespace

void TowerManager::on_first_frame() {
    Store& store = scene().store();
    const std::string& name = object().name();
    keys_ = {"Item0" + name, "Item1" + name, "Item2" + name};
    Item0 = store.get_string(keys_[0], "");
    Item1 = store.get_string(keys_[1], "");
    Item2 = store.get_string(keys_[2], "");
    Ad = panel_element<Label>(scene(), "Canvas/TowerProperties/Ad");
    As = panel_element<Label>(scene(), "Canvas/TowerProperties/AS");
    Range = panel_element<Label>(scene(), "Canvas/TowerProperties/Range");
    Level = panel_element<Label>(scene(), "Canvas/TowerProperties/Level");
    item0Image = panel_element<Picture>(scene(), "Canvas/TowerProperties/item0");
    item1Image = panel_element<Picture>(scene(), "Canvas/TowerProperties/item1");
    item2Image = panel_element<Picture>(scene(), "Canvas/TowerProperties/item2");
    if (Object* manager = scene().find("GameManager")) gameManager = manager->get<GameManager>();
    // found hidden too: a tower built while a wave runs must still write its slots after the wave
    startBut = scene().find_any("Canvas/StartBut");
}

void TowerManager::on_frame() {
    if (gameManager && !gameManager->tempTowerName.empty() && gameManager->tempTowerName == object().name())
        Refresh();
    if (scene().input().key_went_down(Key::R)) Refresh();
    if (startBut.shown()) {
        // writing what the store holds changes nothing: the slots are written again only once
        // they or anything in the store changed since this tower last wrote them
        Store& store = scene().store();
        if (!written_.known || written_.changes != store.changes() || written_.items[0] != Item0 ||
            written_.items[1] != Item1 || written_.items[2] != Item2) {
            store.set_string(keys_[0], Item0);
            store.set_string(keys_[1], Item1);
            store.set_string(keys_[2], Item2);
            written_.items[0] = Item0;
            written_.items[1] = Item1;
            written_.items[2] = Item2;
            written_.changes = store.changes();
            written_.known = true;
        }
    }
}

void TowerManager::Refresh() {
    char level_buffer[8];
    const std::string_view level = level_text(object(), level_buffer);

    show_slot(pictures_[0], Item0, item0Image.get());
    show_slot(pictures_[1], Item1, item1Image.get());
    show_slot(pictures_[2], Item2, item2Image.get());

    int ad = 0;
    float as = 0;
    float range = 0;
    if (const auto* kule = get<KuleHit>()) {
        ad = kule->Ad, as = kule->As, range = kule->Range;
    } else if (const auto* multiple = get<MultipleTower>()) {
        ad = multiple->Ad, as = multiple->As, range = multiple->Range;
    } else if (const auto* electric = get<Electric>()) {
        ad = electric->Ad, as = electric->As, range = electric->Range;
    } else {
        return;  // not a firing tower: the stat and level labels stay as they were
    }

    char buffer[64];
    set_text(Ad.get(), whole_text(ad, buffer));
    set_text(As.get(), stat_text(as, buffer));
    set_text(Range.get(), stat_text(range, buffer));
    if (!level.empty()) set_text(Level.get(), level);
}

// "ITEM/" + the code, or "ITEM/empty" for an empty slot; a code without a picture shows none.
void TowerManager::show_slot(SlotPicture& slot, const std::string& code, Picture* picture) {
    const std::string_view wanted = code.empty() ? std::string_view("empty") : std::string_view(code);
    if (!slot.loaded || slot.code != wanted) {
        slot.code.assign(wanted);
        path_.assign("ITEM/").append(wanted);
        slot.texture = scene().resources().load<Texture>(path_);
        slot.loaded = true;
    }
    if (picture) picture->texture = slot.texture;
}

void TowerManager::describe(Fields<TowerManager>& f) {
    f.field("Item0", &TowerManager::Item0);
    f.field("Item1", &TowerManager::Item1);
    f.field("Item2", &TowerManager::Item2);
    f.field("Ad", &TowerManager::Ad);
    f.field("As", &TowerManager::As);
    f.field("Range", &TowerManager::Range);
    f.field("Level", &TowerManager::Level);
    f.field("item0Image", &TowerManager::item0Image);
    f.field("item1Image", &TowerManager::item1Image);
    f.field("item2Image", &TowerManager::item2Image);
    f.field("gameManager", &TowerManager::gameManager);
    f.field("startBut", &TowerManager::startBut);
    f.operation("Refresh", &TowerManager::Refresh);
}

SG_COMPONENT(TowerManager)

}  // namespace sg
