#pragma once
// A random source for tests: gives the whole numbers a test scripts, in order (the low end once the
// script runs out), the low end for every real, and remembers each whole-number range asked for.
#include <deque>
#include <utility>
#include <vector>

#include "platform/random.h"

namespace sg::testing {

class ScriptedRandom final : public Random {
public:
    int range(int low, int high) override {
        asked.emplace_back(low, high);
        if (next.empty()) return low;
        int value = next.front();
        next.pop_front();
        return value;
    }
    float range(float low, float) override { return low; }

    std::deque<int> next;
    std::vector<std::pair<int, int>> asked;
};

}  // namespace sg::testing
