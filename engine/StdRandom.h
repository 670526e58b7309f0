#pragma once
// The game's random source: a seeded Mersenne twister.
#include <cstdint>
#include <random>

#include "platform/random.h"

namespace sg {

class StdRandom final : public Random {
public:
    explicit StdRandom(std::uint64_t seed) : engine_(seed) {}
    int range(int low, int high) override;
    float range(float low, float high) override;
    void reseed(std::uint64_t seed) { engine_.seed(seed); }

private:
    std::mt19937_64 engine_;
};

}  // namespace sg
