#pragma once
// The game's one source of random numbers; seeded from a flag, replaced by tests.
#include <cstdint>

namespace sg {

class Random {
public:
    virtual ~Random() = default;
    // Uniform integer in [low, high), high excluded; low itself when the range is empty.
    virtual int range(int low, int high) = 0;
    // Uniform real in [low, high], both ends included.
    virtual float range(float low, float high) = 0;
};

}  // namespace sg
