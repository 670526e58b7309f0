// The kept aim: whatever directions come, repeated or not, it gives the angles and the top's turn
// the full working-out gives, to the bit, also when the top or its parent was turned meanwhile.
#include "towers/AimMemo.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

TEST(AimMemoTest, GivesTheWorkedOutAimForEveryDirectionRepeatedOrNot) {
    TestWorld tw;
    tw.load(R"js({"objects": [
        {"name": "Kept", "rotation": [0, 20, 0], "children": [{"name": "Top"}]},
        {"name": "Fresh", "rotation": [0, 20, 0], "children": [{"name": "Top"}]}
    ]})js");
    Object& kept_top = tw.object("Kept/Top");
    Object& fresh_top = tw.object("Fresh/Top");
    constexpr float kOffset = 90;
    towers::AimMemo memo;
    struct Step {
        const char* what;
        vec3 dir;
        std::function<void()> meanwhile;
    };
    const Step steps[] = {
        {"a first aim", {3, 0, 4}, [] {}},
        {"the same again", {3, 0, 4}, [] {}},
        {"straight behind", {0, 0, -1}, [] {}},
        {"straight behind, from the other side of zero", {-0.0f, 0, -1}, [] {}},
        {"straight up", {0, 5, 0}, [] {}},
        {"no length at all", {0, 0, 0}, [] {}},
        {"the first again", {3, 0, 4}, [] {}},
        {"the same, the parents turned meanwhile", {3, 0, 4}, [&] {
             tw.object("Kept").set_local_rotation(euler(0, -45, 10));
             tw.object("Fresh").set_local_rotation(euler(0, -45, 10));
         }},
        {"the same, the top turned by something else", {3, 0, 4}, [&] { kept_top.set_local_rotation(euler(5, 5, 5)); }},
        {"downhill", {-2, -1, 0.5f}, [] {}},
    };
    for (const Step& step : steps) {
        step.meanwhile();
        vec3 rotation{0};
        memo.turn(step.dir, rotation, &kept_top, kOffset);
        const vec3 expected = euler_angles(look_rotation(step.dir));
        fresh_top.set_rotation(euler(0, expected.y + kOffset, 0));
        EXPECT_TRUE(same_bits(rotation, expected)) << step.what;
        EXPECT_TRUE(same_bits(kept_top.local_rotation(), fresh_top.local_rotation())) << step.what;
        EXPECT_TRUE(same_bits(kept_top.rotation(), fresh_top.rotation())) << step.what;
    }
    vec3 rotation{0};
    memo.turn({1, 0, 0}, rotation, nullptr, kOffset);  // a tower without a top still aims
    EXPECT_TRUE(same_bits(rotation, euler_angles(look_rotation({1, 0, 0}))));
}

}  // namespace
}  // namespace sg::testing
