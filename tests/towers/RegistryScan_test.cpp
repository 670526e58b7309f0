// The towers' distances to every enemy, worked out several at a time: the very numbers the single
// distance gives, far and near, on every side, at a place no enemy stands on.
#include "towers/RegistryScan.h"

#include <gtest/gtest.h>

namespace sg::testing {
namespace {

TEST(RegistryScanTest, EveryDistanceIsTheSingleDistanceToTheBit) {
    EnemyNumber::Places places;
    constexpr int kCount = 37;  // not a whole number of any vector's width
    for (int i = 0; i < kCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const float f = static_cast<float>(i);
        places.x[at] = f * 0.37f - 5.1f;
        places.y[at] = (i % 3 == 0 ? -1.0f : 1.0f) * f * 1e-3f;
        places.z[at] = 1e4f / (f + 0.5f) - 100.0f;
    }
    places.x[7] = 6.5f, places.y[7] = 0.4f, places.z[7] = 111.0f;  // on the tower itself
    const vec3 here{6.5f, 0.4f, 111.0f};
    float out[EnemyNumber::kRegistrySize];
    out[kCount] = -1;
    towers::distances_from(here, places, kCount, out);
    for (int i = 0; i < kCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const float single = glm::distance(vec3(places.x[at], places.y[at], places.z[at]), here);
        EXPECT_TRUE(same_bits(out[at], single)) << "enemy " << i << ": " << out[at] << " against " << single;
    }
    EXPECT_EQ(out[7], 0.0f);
    EXPECT_EQ(out[kCount], -1) << "nothing past the count is written";
}

}  // namespace
}  // namespace sg::testing
