#include "enemies/TowerHealth.h"

#include <algorithm>
#include <climits>

#include "enemies/Turner.h"
#include "platform/fields.h"
#include "platform/scene_loading.h"
#include "platform/store.h"

namespace sg {

namespace {

constexpr int kArrivalDamage = 10;
constexpr int kFullHealth = 100;
constexpr int kHealButtonAt = 90;  // the heal button shows from this health down
constexpr float kBelowGround = -100.0f;

// A stored health may be anything; going below the lowest int stays at the lowest int.
int minus_arrival(int health) { return health < INT_MIN + kArrivalDamage ? INT_MIN : health - kArrivalDamage; }

}  // namespace

void TowerHealth::on_first_frame() {
    towerHealth = scene().store().get_int("TowerHealth", kFullHealth);
    // the scene sizes the array; names come from as many spots as both it and "Place" have
    if (Object* place = scene().find("Place")) {
        std::size_t count = std::min(places.size(), place->child_count());
        for (std::size_t i = 0; i < count; ++i) places[i] = place->child(i)->name();
    }
}

void TowerHealth::on_frame() {
    if (slider) slider->set_value(static_cast<float>(towerHealth));
    if (healUp) healUp->set_active(towerHealth <= kHealButtonAt);
}

void TowerHealth::on_trigger_enter(Object& other) {
    // an enemy counts once, even if more than one of its colliders walks in
    if (other.tag() != "Enemy" || other.destroy_pending()) return;
    towerHealth = minus_arrival(towerHealth);
    if (slider) slider->set_value(static_cast<float>(towerHealth));
    vec3 own = object().position();
    other.set_position(vec3(own.x, kBelowGround, own.z));
    if (Turner* turner = other.get<Turner>()) {
        turner->way = "forward";
        turner->carpti = true;  // the wave watcher reads it in this frame
    }
    scene().store().set_int("TowerHealth", towerHealth);
    scene().destroy(other);
    if (towerHealth <= 0) {
        scene().time().set_speed(0);
        if (panel) panel->set_active(true);
    }
}

void TowerHealth::HealUptrue() { healUpbool = true; }

void TowerHealth::HealUp() {
    if (!healUpbool) return;
    towerHealth = kFullHealth;
    healUpbool = false;
    scene().store().set_int("TowerHealth", kFullHealth);
}

void TowerHealth::Restart() {
    scene().time().set_speed(1);
    Store& store = scene().store();
    // the kind and level go with the tower, as with the menu's reset: a tower bought on the same
    // spot in the next battle starts at level 1 for the price it paid
    for (const std::string& p : places) {
        store.delete_key("available" + p);
        store.delete_key("Item0" + p);
        store.delete_key("Item1" + p);
        store.delete_key("Item2" + p);
        store.delete_key("TowerType" + p);
        store.delete_key("Level" + p);
    }
    for (const char* slot : {"Slot0", "Slot1", "Slot2", "Slot3", "Slot4"}) store.delete_key(slot);
    store.delete_key("WaweNumber");
    store.delete_key("Money");
    store.delete_key("TowerHealth");
    scene().scene_loading().load(0);
}

void TowerHealth::describe(Fields<TowerHealth>& f) {
    f.field("places", &TowerHealth::places);
    f.field("towerHealth", &TowerHealth::towerHealth);
    f.field("panel", &TowerHealth::panel);
    f.field("slider", &TowerHealth::slider);
    f.field("healUp", &TowerHealth::healUp);
    f.field("healUpbool", &TowerHealth::healUpbool);
    f.operation("HealUptrue", &TowerHealth::HealUptrue);
    f.operation("HealUp", &TowerHealth::HealUp);
    f.operation("Restart", &TowerHealth::Restart);
}

SG_COMPONENT(TowerHealth)

}  // namespace sg
