#pragma once
// What the three firing components (KuleHit, MultipleTower, Electric) do alike: the hit itself, the
// critical-hit roll and the tower's first-second animation.
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "enemies/EnemyHealth.h"
#include "platform/random.h"
#include "platform/rendering.h"
#include "platform/routine.h"

namespace sg::towers {

// A projectile's name, "bullet" + the tower's name + "-" + the shot number, written into a buffer
// that keeps its room, so naming a shot takes nothing from the heap.
inline std::string_view projectile_name(const std::string& tower, long long shot) {
    static std::string buffer;
    buffer.assign("bullet");
    buffer += tower;
    buffer += '-';
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, shot);
    buffer.append(digits, written.ptr);
    return buffer;
}

// The tower's animation plays only this long after it is built.
inline constexpr float kAnimationSeconds = 1.0f;

// A hit's damage multiplier: 2 when a roll in [0, 100) is at most `crit`, else 1; never with crit
// below 1. So crit 20 doubles 21 hits in 100, and crit 99 every hit.
int critical_multiplier(Random& random, int crit);

// One hit on the target: the tower's active items first, then its damage, doubled on a critical
// hit. The damage is a whole number before it meets the health (64 bits keep a doubled Ad whole);
// the tower keeps the health it left in `health`.
template <class Tower>
void strike(Tower& tower, Object& target) {
    if (tower.towerManager) tower.CallItemActive(tower.towerManager->Item0, tower.towerManager->Item1, tower.towerManager->Item2);
    const int m = tower.Critical();
    if (auto* enemy = target.get<EnemyHealth>()) {
        tower.health = enemy->Health() - static_cast<float>(static_cast<std::int64_t>(tower.Ad) * m);
        enemy->Health(tower.health);
    }
}

// The tower's animation runs for its first second of game time, then stays off. A routine of the
// tower, so it ends with it.
template <class Tower>
Routine switch_animation_off_later(Tower& tower) {
    co_await wait_seconds(kAnimationSeconds);
    if (tower.anim) tower.anim->enabled = false;
}

}  // namespace sg::towers
