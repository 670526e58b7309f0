#include "towers/MultipleTower.h"

#include <algorithm>
#include <climits>
#include <string>

#include "platform/fields.h"
#include "platform/random.h"
#include "towers/Bullet.h"
#include "towers/FiringFamily.h"
#include "towers/RegistryScan.h"
#include "towers/TowerManager.h"

namespace sg {

namespace {

constexpr float kFlightSeconds = 0.1f;     // from the shot to the hit
constexpr long long kSecondBarrel = 1000;  // the second projectile's offset in names and the record
constexpr float kQuarterTurn = 90;         // the top's model faces sideways

}  // namespace

void MultipleTower::on_create() {
    // a template that holds a shorter table would leave the upper registry places unscanned
    if (distance.size() < static_cast<std::size_t>(EnemyNumber::kRegistrySize))
        distance.resize(EnemyNumber::kRegistrySize, 0.0f);
    bullets.clear();
}

void MultipleTower::on_first_frame() { towers::take_partners(*this); }

void MultipleTower::on_frame() { towers::scan_registry(*this, kQuarterTurn); }

void MultipleTower::Process(int x) {
    EndMarker = towers::registry_enemy(*this, x);
    start_routine(Hit(x));
}

Routine MultipleTower::Hit(int x) {
    if (towerSound) towerSound->play();
    record(e, spawn_projectile(bulletStart1, e));
    record(e + kSecondBarrel, spawn_projectile(bulletStart2, e + kSecondBarrel));
    if (e < INT_MAX) ++e;
    co_await wait_seconds(kFlightSeconds);

    // one hit per shot: the second projectile is only for show
    if (Object* target = towers::registry_enemy(*this, x)) towers::strike(*this, *target);
    co_await wait_seconds(maxAs - As);
    timeStart = true;
}

Object* MultipleTower::spawn_projectile(const ObjectRef& muzzle, long long shot) {
    Object* prefabs = scene().find_any("Prefabs");  // the templates' parent is kept hidden
    Object* original = prefabs ? prefabs->child(0) : nullptr;
    if (!original) return nullptr;
    const vec3 at = muzzle ? muzzle->position() : object().position();
    // both projectiles take the yaw a single-target tower gives them; only the top turns further
    Object* projectile = scene().spawn(*original, at, euler(0, rotation.y + 90, 90), scene().find("AllBullets(Clone)"));
    auto* flight = projectile->get<Bullet>();
    projectile->set_name(towers::projectile_name(object().name(), shot));
    if (flight) {
        flight->endMarker = EndMarker;
        flight->startMarker = muzzle;
    }
    return projectile;
}

// Entries past the record's size are not kept; entry 0 is never written.
void MultipleTower::record(long long entry, Object* projectile) {
    if (!projectile || entry < 1 || entry >= bulletNum) return;
    bullets.put(static_cast<std::size_t>(entry), projectile);
}

int MultipleTower::Critical() { return towers::critical_multiplier(scene().random(), crit); }

Routine MultipleTower::Animasyon() { return towers::switch_animation_off_later(*this); }

Object* MultipleTower::enemy_being_hit() const {
    return towers::registry_enemy(*this, enemInRange);
}

void MultipleTower::describe(Fields<MultipleTower>& f) {
    f.field("PlatformUst", &MultipleTower::PlatformUst);
    f.field("e", &MultipleTower::e);
    f.field("enemNumArr", &MultipleTower::enemNumArr);
    f.field("distance", &MultipleTower::distance);
    f.field("timeStart", &MultipleTower::timeStart);
    f.field("enemInRange", &MultipleTower::enemInRange);
    f.field("bulletStart1", &MultipleTower::bulletStart1);
    f.field("bulletStart2", &MultipleTower::bulletStart2);
    f.field("EndMarker", &MultipleTower::EndMarker);
    f.field("maxAs", &MultipleTower::maxAs);
    f.field("health", &MultipleTower::health);
    f.field("dir", &MultipleTower::dir);
    f.field("rotation", &MultipleTower::rotation);
    f.field("towerSound", &MultipleTower::towerSound);
    f.field("Range", &MultipleTower::Range);
    f.field("Ad", &MultipleTower::Ad);
    f.field("As", &MultipleTower::As);
    f.field("crit", &MultipleTower::crit);
    f.field("towerManager", &MultipleTower::towerManager);
    f.field("anim", &MultipleTower::anim);
    f.field("k", &MultipleTower::k);
    f.field("j", &MultipleTower::j);
    f.field("l", &MultipleTower::l);
    describe_item_operations(f);
}

SG_COMPONENT(MultipleTower)

}  // namespace sg
