#include "engine/StdRandom.h"

namespace sg {

int StdRandom::range(int low, int high) {
    if (high <= low) return low;
    return std::uniform_int_distribution<int>(low, high - 1)(engine_);
}

float StdRandom::range(float low, float high) {
    if (!(high > low)) return low;
    // uniform_real_distribution leaves out its upper end; both ends belong to the range here
    double unit = static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740991.0);  // [0, 1]
    return static_cast<float>(static_cast<double>(low) + unit * (static_cast<double>(high) - low));
}

}  // namespace sg
