/*
 * Rolls the critical-hit multiplier, drawing no random number when crit is below 1.
 */
#include "towers/FiringFamily.h"

namespace sg::towers {

int critical_multiplier(Random& random, int crit) {
    if (crit < 1) return 1;
    const int r = random.range(0, 100);
    return r > crit ? 1 : 2;
}

}  // namespace sg::towers
