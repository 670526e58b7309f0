// The hand-overs to the software rasteriser: on for llvmpipe only. The shadow map's: one scene
// started for each shadow pass sent, after its wait. The lit meshes': once a part is binned, and
// counted again from there. Off, it neither waits nor starts nor hands over anything.
#include <gtest/gtest.h>

#include <string>

#include "render/RasteriserHandOver.h"
#include "tests/desktop/OffscreenGl.h"

namespace sg::render {
namespace {

TEST(RasteriserHandOver, IsForLlvmpipeOnly) {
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

TEST(RasteriserHandOver, StartsOneSceneForEachShadowPassSentAndNoneWithoutOne) {
    desktop::testing::OffscreenGl gl(32, 32);
    EXPECT_TRUE(hand_over_helps(gl_renderer_name())) << "the tests draw on llvmpipe: " << std::string(gl_renderer_name());
    for (const bool enabled : {true, false}) {
        RasteriserHandOver hand_over(enabled);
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

TEST(RasteriserHandOver, HandsTheLitMeshesOverOnceAPartIsBinnedAndCountsAgainFromThere) {
    desktop::testing::OffscreenGl gl(32, 32);
    constexpr std::size_t part = RasteriserHandOver::kPartTriangles;
    for (const bool enabled : {true, false}) {
        RasteriserHandOver hand_over(enabled);
        EXPECT_FALSE(hand_over.binned(part - 1));
        EXPECT_EQ(hand_over.binned(1), enabled) << "a whole part, enabled " << enabled;
        EXPECT_FALSE(hand_over.binned(part - 1)) << "the count starts again after a hand-over";
        EXPECT_EQ(hand_over.binned(3 * part), enabled) << "one draw of more than a part is handed over at once";
        EXPECT_FALSE(hand_over.binned(part - 1)) << "and leaves nothing over";
        // the shadow pass's wait hands over what was drawn before it: the count starts from there
        glClear(GL_DEPTH_BUFFER_BIT);
        hand_over.shadow_pass_sent();
        hand_over.before_shadow_reads([] {});
        EXPECT_FALSE(hand_over.binned(1));
        EXPECT_FALSE(hand_over.binned(part - 2));
        EXPECT_EQ(hand_over.binned(1), enabled);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

}  // namespace
}  // namespace sg::render
