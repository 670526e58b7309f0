// The shadow map's hand-over: on for llvmpipe only, and then one scene started for each shadow pass
// sent, after its wait; off, it neither waits nor starts anything.
#include <gtest/gtest.h>

#include <string>

#include "render/ShadowHandOver.h"
#include "tests/desktop/OffscreenGl.h"

namespace sg::render {
namespace {

TEST(ShadowHandOver, IsForLlvmpipeOnly) {
    struct Case {
        const char* renderer;
        bool helps;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"WebKit WebGL", false},
        {"softpipe", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(hand_over_helps(c.renderer), c.helps) << c.renderer;
}

TEST(ShadowHandOver, StartsOneSceneForEachShadowPassSentAndNoneWithoutOne) {
    desktop::testing::OffscreenGl gl(32, 32);
    EXPECT_TRUE(hand_over_helps(gl_renderer_name())) << "the tests draw on llvmpipe: " << std::string(gl_renderer_name());
    for (const bool enabled : {true, false}) {
        ShadowHandOver hand_over(enabled);
        int started = 0;
        const auto start = [&] { ++started; };
        hand_over.before_shadow_reads(start);
        EXPECT_EQ(started, 0) << "no shadow pass sent yet";
        glClear(GL_DEPTH_BUFFER_BIT);
        hand_over.shadow_pass_sent();
        hand_over.before_shadow_reads(start);
        hand_over.before_shadow_reads(start);
        EXPECT_EQ(started, enabled ? 1 : 0) << "one scene for the one pass, enabled " << enabled;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

}  // namespace
}  // namespace sg::render
