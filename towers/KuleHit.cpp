#include "towers/KuleHit.h"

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

constexpr float kFlightSeconds = 0.1f;    // from the shot to the hit

}  // namespace

void KuleHit::on_create() {
    // one entry per registry place, whatever a scene wrote; the record starts empty
    distance.assign(EnemyNumber::kRegistrySize, 0.0f);
    bullets.clear();
}

void KuleHit::on_first_frame() { towers::take_partners(*this); }

void KuleHit::on_frame() { towers::scan_registry(*this, 0); }

void KuleHit::Process(int x) {
    EndMarker = towers::registry_enemy(*this, x);
    start_routine(Hit(x));
}

Routine KuleHit::Hit(int x) {
    if (towerSound) towerSound->play();
    Object* projectile = spawn_projectile();
    if (projectile && e >= 1 && e < bulletNum) bullets.put(static_cast<std::size_t>(e), projectile);
    if (e < INT_MAX) ++e;
    co_await wait_seconds(kFlightSeconds);

    if (Object* target = towers::registry_enemy(*this, x)) towers::strike(*this, *target);
    // a target that has gone costs the tower the whole pause all the same
    co_await wait_seconds(maxAs - As);
    timeStart = true;
}

// A copy of the projectile template at the muzzle, under the wave's projectile parent, named after
// the tower and the shot. The projectile turns only here, at the shot.
Object* KuleHit::spawn_projectile() {
    Object* prefabs = scene().find_any("Prefabs");  // the templates' parent is kept hidden
    Object* original = prefabs ? prefabs->child(0) : nullptr;
    if (!original) return nullptr;
    const vec3 muzzle = bulletStart ? bulletStart->position() : object().position();
    Object* projectile =
        scene().spawn(*original, muzzle, euler(0, rotation.y + 90, 90), scene().find("AllBullets(Clone)"));
    auto* flight = projectile->get<Bullet>();
    if (flight) flight->endMarker = EndMarker;
    projectile->set_name(towers::projectile_name(object().name(), e));
    if (flight) flight->startMarker = bulletStart;
    return projectile;
}

int KuleHit::Critical() { return towers::critical_multiplier(scene().random(), crit); }

Routine KuleHit::Animasyon() { return towers::switch_animation_off_later(*this); }

Object* KuleHit::enemy_being_hit() const {
    return towers::registry_enemy(*this, enemInRange);
}

void KuleHit::describe(Fields<KuleHit>& f) {
    f.field("k", &KuleHit::k);
    f.field("j", &KuleHit::j);
    f.field("l", &KuleHit::l);
    f.field("PlatformUst", &KuleHit::PlatformUst);
    f.field("healthBarChoosen", &KuleHit::healthBarChoosen);
    f.field("e", &KuleHit::e);
    f.field("bulletStart", &KuleHit::bulletStart);
    f.field("EndMarker", &KuleHit::EndMarker);
    f.field("enemNumArr", &KuleHit::enemNumArr);
    f.field("towerSound", &KuleHit::towerSound);
    f.field("distance", &KuleHit::distance);
    f.field("health", &KuleHit::health);
    f.field("dir", &KuleHit::dir);
    f.field("rotation", &KuleHit::rotation);
    f.field("timeStart", &KuleHit::timeStart);
    f.field("enemInRange", &KuleHit::enemInRange);
    f.field("Range", &KuleHit::Range);
    f.field("Ad", &KuleHit::Ad);
    f.field("As", &KuleHit::As);
    f.field("crit", &KuleHit::crit);
    f.field("maxAs", &KuleHit::maxAs);
    f.field("towerManager", &KuleHit::towerManager);
    f.field("anim", &KuleHit::anim);
    describe_item_operations(f);
}

SG_COMPONENT(KuleHit)

}  // namespace sg
