#include "towers/RegistryScan.h"

#include <cmath>

namespace sg::towers {

// Built without errno for the square root (see CMakeLists.txt), so the loop is worked out four or
// more enemies at a time; each distance is the very number glm::distance gives.
void distances_from(vec3 here, const EnemyNumber::Places& places, int count, float* out) {
    for (int i = 0; i < count; ++i) {
        const float dx = here.x - places.x[i];
        const float dy = here.y - places.y[i];
        const float dz = here.z - places.z[i];
        out[i] = std::sqrt(dx * dx + dy * dy + dz * dz);
    }
}

}  // namespace sg::towers
