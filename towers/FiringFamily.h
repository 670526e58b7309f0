#pragma once
// What the three firing components (KuleHit, MultipleTower, Electric) do alike: the critical-hit
// roll and the tower's first-second animation.
#include "platform/random.h"
#include "platform/rendering.h"
#include "platform/routine.h"

namespace sg::towers {

// The tower's animation plays only this long after it is built.
inline constexpr float kAnimationSeconds = 1.0f;

// A hit's damage multiplier: 2 when a roll in [0, 100) is at most `crit`, else 1; never with crit
// below 1. So crit 20 doubles 21 hits in 100, and crit 99 every hit.
int critical_multiplier(Random& random, int crit);

// The tower's animation runs for its first second of game time, then stays off. A routine of the
// tower, so it ends with it.
template <class Tower>
Routine switch_animation_off_later(Tower& tower) {
    co_await wait_seconds(kAnimationSeconds);
    if (tower.anim) tower.anim->enabled = false;
}

}  // namespace sg::towers
