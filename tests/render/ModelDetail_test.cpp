// Choosing a model's level by its size on screen: the far level below one size, the near one again
// only above a larger one, so a model that bobs about the boundary keeps the level it has.
#include <gtest/gtest.h>

#include <vector>

#include "render/ModelDetail.h"

namespace sg::render {
namespace {

TEST(ModelDetail, TheLevelGoesBySizeWithAMarginBetweenTheTwoWays) {
    struct Case {
        float pixels;
        bool was_far;
        bool far;
    };
    const std::vector<Case> cases = {
        {10, false, true},   {10, true, true},                                  // small: far either way
        {kFarBelowPixels - 0.5f, false, true},                                 // just under: goes far
        {kFarBelowPixels, false, false},  {kFarBelowPixels + 5, false, false},  // in the margin: stays near
        {kFarBelowPixels + 5, true, true}, {kNearAbovePixels, true, true},     // ... or stays far
        {kNearAbovePixels + 0.5f, true, false},                                // just over: comes near
        {500, false, false}, {500, true, false},
    };
    for (const Case& c : cases) EXPECT_EQ(far_level_for(c.pixels, c.was_far), c.far) << c.pixels << " " << c.was_far;
    EXPECT_LT(kFarBelowPixels, kNearAbovePixels);
}

TEST(ModelDetail, EachDrawnThingKeepsItsOwnLevelFromFrameToFrame) {
    DetailLevels levels;
    const int walker = 0, other = 0;
    const float between = (kFarBelowPixels + kNearAbovePixels) / 2;
    // seen first inside the margin: the size alone decides, and that is near
    EXPECT_FALSE(levels.far(&walker, between));
    EXPECT_TRUE(levels.far(&other, kFarBelowPixels - 1));
    levels.finish_frame();
    // it bobs about the switch to far: once far it stays far until it is clearly larger
    const std::vector<std::pair<float, bool>> steps = {
        {kFarBelowPixels + 1, false}, {kFarBelowPixels - 1, true}, {kFarBelowPixels + 1, true},
        {kNearAbovePixels, true},     {kNearAbovePixels + 1, false}, {kNearAbovePixels - 1, false},
    };
    for (const auto& [pixels, far] : steps) {
        EXPECT_EQ(levels.far(&walker, pixels), far) << pixels;
        EXPECT_TRUE(levels.far(&other, between));  // the other keeps its own
        levels.finish_frame();
    }
    // one not drawn in a frame is forgotten: shown again, it starts afresh
    EXPECT_TRUE(levels.far(&walker, kFarBelowPixels - 1));
    levels.finish_frame();
    EXPECT_EQ(levels.size(), 1u);
    levels.finish_frame();
    EXPECT_EQ(levels.size(), 0u);
    EXPECT_FALSE(levels.far(&other, between));
}

}  // namespace
}  // namespace sg::render
