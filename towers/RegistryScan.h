#pragma once
// The first frame and the targeting step that the single-target towers (KuleHit, MultipleTower)
// share; they differ only in the yaw their top is given. Included by their .cpp files.
#include <algorithm>

#include "battle/EnemyNumber.h"
#include "platform/math.h"
#include "platform/rendering.h"
#include "platform/sound.h"
#include "towers/AimMemo.h"
#include "towers/ItemModifiers.h"
#include "towers/TowerManager.h"

namespace sg::towers {

template <class Tower>
void take_partners(Tower& tower) {
    tower.k.assign(items::kLatches, false);
    tower.l.assign(items::kLatches, false);
    tower.j.assign(items::kLatches, false);
    tower.anim = tower.template get<Animator>();
    tower.towerSound = tower.template get<SoundSource>();
    if (Object* spawner = tower.scene().find("EnemyScript")) tower.enemNumArr = spawner->template get<EnemyNumber>();
    tower.towerManager = tower.template get<TowerManager>();
    tower.start_routine(tower.Animasyon());
}

// The enemy at registry place `index` as a find by its name gives it; without a spawner, the find.
template <class Tower>
Object* registry_enemy(const Tower& tower, int index) {
    if (tower.enemNumArr) return tower.enemNumArr->find_enemy(index);
    char name[24];
    return tower.scene().find(EnemyNumber::enemy_name(index, name));
}

// The distance from `here` to each of the first `count` places, as glm::distance gives it.
void distances_from(vec3 here, const EnemyNumber::Places& places, int count, float* out);

// Every enemy is scanned, none skipped after the first: the target is the lowest index in range at
// the moment the tower is ready, not the nearest. The top turns toward the target whenever any
// enemy is in range, even once the target itself has left the range. The shot comes before the
// turn, so a projectile takes the aim of the frame before.
template <class Tower>
void scan_registry(Tower& tower, float top_yaw_offset) {
    if (tower.towerManager) {
        tower.CallItemPassive(tower.towerManager->Item0, 1);
        tower.CallItemPassive(tower.towerManager->Item1, 2);
        tower.CallItemPassive(tower.towerManager->Item2, 3);
    }
    if (!tower.enemNumArr) return;
    const EnemyNumber& registry = *tower.enemNumArr.get();
    const vec3 here = tower.object().position();
    // a count below zero (a scene's own value) is a registry of nobody: the record below is bounded
    // by the count and must never reach past what the scan has measured
    const int count = std::clamp(registry.enemNum, 0, EnemyNumber::kRegistrySize);
    const int recorded = static_cast<int>(std::min(tower.distance.size(), static_cast<std::size_t>(count)));
    // a shot moves no enemy, so the distances hold for the whole scan
    const EnemyNumber::Places& places = registry.places(count);
    float distances[EnemyNumber::kRegistrySize];
    distances_from(here, places, count, distances);
    // a place found empty keeps the distance recorded last
    float* recorded_distances = tower.distance.data();
    for (int i = 0; i < recorded; ++i)
        if (places.enemy[static_cast<std::size_t>(i)]) recorded_distances[i] = distances[i];
    // the shot neither moves an enemy nor reads the distances, so the first in range is found first
    const float range = tower.Range;
    int first_in_range = -1;
    for (int i = 0; i < count && first_in_range < 0; ++i)
        if (places.enemy[static_cast<std::size_t>(i)] && !(distances[i] > range)) first_in_range = i;
    if (first_in_range < 0) return;
    if (tower.timeStart) {
        tower.enemInRange = first_in_range;
        tower.timeStart = false;
        tower.Process(first_in_range);
    }
    // the aim is the same for every enemy in range: the target's place does not change in the scan
    if (Object* target = registry.find_enemy(tower.enemInRange)) {
        tower.dir = target->position() - here;
        tower.aim_memo.turn(tower.dir, tower.rotation, tower.PlatformUst.get(), top_yaw_offset);
    }
}

}  // namespace sg::towers
