#pragma once
// The first frame and the targeting step that the single-target towers (KuleHit, MultipleTower)
// share; they differ only in the yaw their top is given. Included by their .cpp files.
#include <algorithm>

#include "battle/EnemyNumber.h"
#include "platform/math.h"
#include "platform/rendering.h"
#include "platform/sound.h"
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

// Every enemy is scanned, none skipped after the first: the target is the lowest index in range at
// the moment the tower is ready, not the nearest. The top turns toward the target, even once the
// target itself has left the range.
template <class Tower>
void scan_registry(Tower& tower, float top_yaw_offset) {
    if (tower.towerManager) {
        tower.CallItemPassive(tower.towerManager->Item0, 1);
        tower.CallItemPassive(tower.towerManager->Item1, 2);
        tower.CallItemPassive(tower.towerManager->Item2, 3);
    }
    if (!tower.enemNumArr) return;
    Scene& scene = tower.scene();
    const vec3 here = tower.object().position();
    const int count = std::min(tower.enemNumArr->enemNum, EnemyNumber::kRegistrySize);
    char name[24];
    for (int i = 0; i < count; ++i) {
        Object* enemy = scene.find(EnemyNumber::enemy_name(i, name));
        if (!enemy) continue;
        const float d = glm::distance(enemy->position(), here);
        if (static_cast<std::size_t>(i) < tower.distance.size()) tower.distance[static_cast<std::size_t>(i)] = d;
        if (d > tower.Range) continue;
        if (tower.timeStart) {
            tower.enemInRange = i;
            tower.timeStart = false;
            tower.Process(i);
        }
        if (Object* target = scene.find(EnemyNumber::enemy_name(tower.enemInRange, name))) {
            tower.dir = target->position() - here;
            tower.rotation = euler_angles(look_rotation(tower.dir));
            if (tower.PlatformUst) tower.PlatformUst->set_rotation(euler(0, tower.rotation.y + top_yaw_offset, 0));
        }
    }
}

}  // namespace sg::towers
