// Which casters' shadows go into the kept map, and the frames on which that map is drawn again: a
// batch joins after standing still long enough, leaves the moment it changes or empties, and a
// move of the sun's square of ground redraws the map with the same batches.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "render/StillCasters.h"

namespace sg::render {
namespace {

using Instances = std::array<float, 4>;

// One frame: each batch told with its instances (an empty list is not told, as the renderer does).
bool frame(StillCasters& casters, const std::vector<Instances>& batches, const glm::mat4& light = glm::mat4(1.0f)) {
    casters.start_frame(light);
    for (std::size_t i = 0; i < batches.size(); ++i)
        if (batches[i][0] != 0) casters.tell(i, batches[i].data(), sizeof(Instances));
    return casters.finish_frame();
}

// Frames until the first that redraws the kept map (or `limit` if none does).
int frames_until_redraw(StillCasters& casters, const std::vector<Instances>& batches, int limit = 100) {
    for (int n = 1; n <= limit; ++n)
        if (frame(casters, batches)) return n;
    return limit;
}

TEST(StillCasters, ABatchJoinsOnceItHasStoodStillAndTheMapIsDrawnOnlyThen) {
    StillCasters casters;
    const std::vector<Instances> still = {Instances{1, 2, 3, 4}};
    // the first frame sees it for the first time; it then stands still for the settling frames
    EXPECT_EQ(frames_until_redraw(casters, still), StillCasters::kSettleFrames + 1);
    EXPECT_TRUE(casters.kept(0));
    for (int n = 0; n < 50; ++n) ASSERT_FALSE(frame(casters, still)) << "a still scene draws its kept map once";
    EXPECT_FALSE(casters.kept(1)) << "a batch never told is not kept";
}

TEST(StillCasters, WhatMovesNeverJoins) {
    StillCasters casters;
    std::vector<Instances> batches = {Instances{1, 0, 0, 0}, Instances{5, 5, 5, 5}};
    for (int n = 0; n < 100; ++n) {
        batches[0][1] = static_cast<float>(n);  // moves every frame
        frame(casters, batches);
    }
    EXPECT_FALSE(casters.kept(0));
    EXPECT_TRUE(casters.kept(1));
}

TEST(StillCasters, AKeptBatchThatChangesOrEmptiesLeavesAndTheMapIsDrawnAgain) {
    struct Case {
        const char* what;
        Instances second;   // the second batch on the frame after both settled
        bool second_kept;   // after that frame
    };
    const std::vector<Case> cases = {
        {"it moves", {2, 9, 9, 9}, false},
        {"it has no instances left", {0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        StillCasters casters;
        std::vector<Instances> batches = {Instances{1, 1, 1, 1}, Instances{2, 2, 2, 2}};
        frames_until_redraw(casters, batches);
        ASSERT_TRUE(casters.kept(0) && casters.kept(1)) << c.what;
        batches[1] = c.second;
        EXPECT_TRUE(frame(casters, batches)) << c.what << ": the map showed it where it no longer is";
        EXPECT_TRUE(casters.kept(0)) << c.what;
        EXPECT_EQ(casters.kept(1), c.second_kept) << c.what;
        EXPECT_FALSE(frame(casters, batches)) << c.what;
        // standing still again, it joins again
        EXPECT_EQ(frames_until_redraw(casters, batches) == 100, c.second[0] == 0) << c.what;
    }
}

TEST(StillCasters, WhenTheOnlyKeptBatchLeavesThereIsNoMapToDraw) {
    StillCasters casters;
    std::vector<Instances> batches = {Instances{1, 1, 1, 1}};
    frames_until_redraw(casters, batches);
    ASSERT_TRUE(casters.any_kept());
    batches[0][2] = 7;
    EXPECT_FALSE(frame(casters, batches)) << "nothing is left to draw into the kept map";
    EXPECT_FALSE(casters.any_kept()) << "the frame's map starts clear";
}

TEST(StillCasters, AMoveOfTheSunsSquareRedrawsTheMapWithTheSameBatches) {
    StillCasters casters;
    const std::vector<Instances> batches = {Instances{1, 1, 1, 1}};
    frames_until_redraw(casters, batches);
    const glm::mat4 moved = glm::translate(glm::mat4(1.0f), glm::vec3(0.1f, 0, 0));
    EXPECT_TRUE(frame(casters, batches, moved));
    EXPECT_TRUE(casters.kept(0));
    EXPECT_FALSE(frame(casters, batches, moved));
}

TEST(StillCasters, ForgettingStartsAgain) {
    StillCasters casters;
    const std::vector<Instances> batches = {Instances{1, 1, 1, 1}};
    frames_until_redraw(casters, batches);
    casters.forget();
    EXPECT_FALSE(casters.any_kept());
    EXPECT_EQ(frames_until_redraw(casters, batches), StillCasters::kSettleFrames + 1);
}

}  // namespace
}  // namespace sg::render
