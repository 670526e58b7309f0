#include <gtest/gtest.h>

#include <limits>

#include "platform/math.h"

namespace {

using namespace sg;

// A turn about z alone is worked out without the two turns by nothing; it must be the very
// rotation the full Euler turn gives, signs of zeros included (a walking look sways by it).
TEST(Math, ATurnAboutZAloneHasTheBitsOfTheFullEulerTurn) {
    const float denormal = std::numeric_limits<float>::denorm_min();
    for (float degrees : {0.0f, -0.0f, 6.0f, -6.0f, 90.0f, -37.5f, 180.0f, 359.99f, 1e-30f, -denormal, 7200.5f}) {
        const quat full = euler(0, 0, degrees);
        const quat alone = euler_z(degrees);
        EXPECT_TRUE(same_bits(alone, full)) << degrees << ": (" << alone.w << ", " << alone.x << ", " << alone.y << ", "
                                            << alone.z << ") against (" << full.w << ", " << full.x << ", " << full.y
                                            << ", " << full.z << ")";
    }
}

}  // namespace
