// What the components see of the events an input source feeds between frames.
#include <gtest/gtest.h>

#include "platform/input.h"

namespace sg {
namespace {

// Events arrive between frames and show only after begin_frame. Both edges must survive even
// though the pointer is already up by then; a state sampled once per frame would miss such a tap.
TEST(Input, ATapWithinOneFrameIsBothDownAndUpAndNotHeld) {
    Input input;
    input.pointer_down({10, 20});
    input.pointer_up({10, 20});
    input.begin_frame();
    EXPECT_TRUE(input.pointer_went_down());
    EXPECT_TRUE(input.pointer_went_up());
    EXPECT_FALSE(input.pointer_held());
    input.begin_frame();
    EXPECT_FALSE(input.pointer_went_down()) << "a press is new in one frame only";
}

TEST(Input, APressHeldAcrossFramesIsNewOnlyInItsFirstFrame) {
    Input input;
    input.pointer_down({0, 0});
    input.begin_frame();
    EXPECT_TRUE(input.pointer_went_down());
    EXPECT_TRUE(input.pointer_held());
    input.pointer_move({30, 40});
    input.begin_frame();
    EXPECT_FALSE(input.pointer_went_down());
    EXPECT_TRUE(input.pointer_held());
    // The mouse axes report a tenth of the pixels moved since the last frame: 30 and 40 become 3
    // and 4.
    EXPECT_FLOAT_EQ(input.mouse_x(), 3.0f);
    EXPECT_FLOAT_EQ(input.mouse_y(), 4.0f);
}

TEST(Input, TouchesGoThroughBeganMovedStationaryEndedAndThenLeave) {
    Input input;
    input.touch_begin(7, {100, 100});
    input.begin_frame();
    ASSERT_EQ(input.touch_count(), 1u);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::began);

    input.touch_move(7, {130, 90});
    input.touch_begin(8, {400, 300});
    input.begin_frame();
    ASSERT_EQ(input.touch_count(), 2u);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::moved);
    // The delta is the new position less the last one: 130 - 100 and 90 - 100.
    EXPECT_EQ(input.touch(0).delta, vec2(30, -10));
    EXPECT_EQ(input.touch(1).id, 8) << "fingers stay in the order they touched down";

    // No event came for either finger, so this frame must reset both phase and delta instead of
    // repeating the last move.
    input.begin_frame();
    EXPECT_EQ(input.touch(0).phase, TouchPhase::stationary);
    EXPECT_EQ(input.touch(0).delta, vec2(0));

    input.touch_end(7, {130, 90});
    input.begin_frame();
    EXPECT_EQ(input.touch(0).phase, TouchPhase::ended);
    // An ended touch stays listed for one frame so components can see it end. Dropping it moves
    // finger 8 to index 0, so code that follows a finger must go by id, not by index.
    input.begin_frame();
    ASSERT_EQ(input.touch_count(), 1u);
    EXPECT_EQ(input.touch(0).id, 8);
}

TEST(Input, KeysAreHeldUntilReleasedAndDownOnlyInTheFirstFrame) {
    Input input;
    input.key_down(Key::W);
    input.begin_frame();
    EXPECT_TRUE(input.key_went_down(Key::W));
    EXPECT_TRUE(input.key_held(Key::W));
    EXPECT_FALSE(input.key_held(Key::S));
    input.begin_frame();
    EXPECT_FALSE(input.key_went_down(Key::W));
    EXPECT_TRUE(input.key_held(Key::W));
    // The release also takes effect at the next begin_frame.
    input.key_up(Key::W);
    input.begin_frame();
    EXPECT_FALSE(input.key_held(Key::W));
}

}  // namespace
}  // namespace sg
