// SDL's events as the game sees them: pointer, fingers, keys, and the wheel and right drag that
// stand in for a second finger on a desktop.
#include <gtest/gtest.h>

#include <SDL_events.h>
#include <SDL_touch.h>

#include <cmath>
#include <vector>

#include "desktop/SdlInputMapper.h"

namespace sg::desktop {
namespace {

// The event starts zeroed, so a field left out is 0. Positions are in window points from the top
// left; a which of 0 passes for a real mouse, SDL_TOUCH_MOUSEID for one SDL makes from a finger.
SDL_Event mouse_motion(int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = which;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

SDL_Event mouse_button(bool down, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.which = which;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event wheel(float notches, bool flipped = false) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    // Both wheel fields are filled. The whole number is cut towards zero, so half a notch would
    // give preciseY 0.5 and y 0.
    event.wheel.preciseY = notches;
    event.wheel.y = static_cast<Sint32>(notches);
    event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return event;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    // Fractions of the window from 0 to 1, with y growing downwards, not points as for the mouse.
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

SDL_Event key(bool down, SDL_Scancode code, bool repeat = false) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.scancode = code;
    event.key.repeat = repeat ? 1 : 0;
    return event;
}

// Looks a touch up by its id rather than its place in the list; null when there is none. Look it
// up again after a frame instead of keeping the pointer.
const Touch* touch_with_id(const Input& input, int id) {
    for (std::size_t i = 0; i < input.touch_count(); ++i)
        if (input.touch(i).id == id) return &input.touch(i);
    return nullptr;
}

class Mapping : public ::testing::Test {
protected:
    // Width and height in points, then in pixels. Equal pairs make a point one pixel, so the
    // expected values in most tests need no scaling.
    void SetUp() override { mapper.set_window_size({1280, 720, 1280, 720}); }
    void feed(const SDL_Event& event) { mapper.feed(event, input); }
    // What the engine does between two frames.
    void next_frame() {
        // The order counts: the touches the mapper plays for the wheel must reach the input before
        // begin_frame opens the new frame, or they would show up a frame late.
        mapper.before_frame(input);
        input.begin_frame();
    }
    float finger_gap() const {
        // Neither lookup is checked for null, so both played fingers must be in the input when
        // this or finger_centre is called.
        return glm::distance(touch_with_id(input, kTwoFingerIds[0])->position, touch_with_id(input, kTwoFingerIds[1])->position);
    }
    vec2 finger_centre() const {
        return (touch_with_id(input, kTwoFingerIds[0])->position + touch_with_id(input, kTwoFingerIds[1])->position) * 0.5f;
    }

    SdlInputMapper mapper;
    Input input;
};

TEST_F(Mapping, MousePositionsBecomePixelsFromTheBottomLeftAtTheDrawableScale) {
    struct Case {
        WindowSize size;
        int x, y;
        vec2 expected;
    };
    // A point's centre is scaled, then y is turned round: at two pixels a point, x is 100.5 * 2 =
    // 201 and y is 720 - 50.5 * 2 = 619.
    const std::vector<Case> cases = {
        {{1280, 720, 1280, 720}, 0, 0, {0.5f, 719.5f}},        // top-left corner
        {{1280, 720, 1280, 720}, 1279, 719, {1279.5f, 0.5f}},  // bottom-right corner
        {{640, 360, 1280, 720}, 100, 50, {201, 619}},          // a high-DPI screen: two pixels a point
    };
    for (const Case& c : cases) {
        mapper.set_window_size(c.size);
        feed(mouse_motion(c.x, c.y));
        next_frame();
        EXPECT_NEAR(input.pointer_position().x, c.expected.x, 1e-3f) << c.x << "," << c.y;
        EXPECT_NEAR(input.pointer_position().y, c.expected.y, 1e-3f) << c.x << "," << c.y;
    }
}

TEST_F(Mapping, LeftButtonIsThePointerAndOtherButtonsAreNot) {
    // No motion comes first: the press carries its own position, and 720 - 620.5 gives the 99.5
    // below.
    feed(mouse_button(true, SDL_BUTTON_LEFT, 100, 620));
    next_frame();
    EXPECT_TRUE(input.pointer_went_down());
    EXPECT_TRUE(input.pointer_held());
    EXPECT_NEAR(input.pointer_position().y, 99.5f, 1e-3f);
    feed(mouse_button(false, SDL_BUTTON_LEFT, 110, 620));
    next_frame();
    EXPECT_TRUE(input.pointer_went_up());
    EXPECT_FALSE(input.pointer_held());

    feed(mouse_button(true, SDL_BUTTON_MIDDLE, 100, 100));
    next_frame();
    EXPECT_FALSE(input.pointer_went_down());
    EXPECT_EQ(input.touch_count(), 0u);
}

TEST_F(Mapping, TheMouseSdlMakesFromAFingerIsNeitherPointerNorTouch) {
    feed(mouse_motion(300, 300));
    next_frame();
    const vec2 before = input.pointer_position();
    feed(mouse_motion(10, 10, SDL_TOUCH_MOUSEID));
    feed(mouse_button(true, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID));
    feed(wheel(1));  // a real wheel, to show the touch-made one below is what is ignored
    SDL_Event touch_wheel = wheel(3);
    touch_wheel.wheel.which = SDL_TOUCH_MOUSEID;
    feed(touch_wheel);
    next_frame();
    EXPECT_EQ(input.pointer_position(), before);
    EXPECT_FALSE(input.pointer_went_down());
    next_frame();
    // only the real notch moved the played fingers
    EXPECT_NEAR(finger_gap(), 144 * SdlInputMapper::kPinchPerNotch, 0.01f);
}

TEST_F(Mapping, FingersAreTouchesInPixelsAndTheFirstOneIsAlsoThePointer) {
    feed(finger(SDL_FINGERDOWN, 7001, 0.25f, 0.5f));
    feed(finger(SDL_FINGERDOWN, 7002, 0.75f, 0.25f));
    next_frame();
    ASSERT_EQ(input.touch_count(), 2u);
    EXPECT_EQ(input.touch(0).id, 0);
    EXPECT_EQ(input.touch(1).id, 1);
    // x is 0.25 * 1280 = 320 and y is (1 - 0.5) * 720 = 360. Fingers get no half-pixel shift,
    // unlike the mouse.
    EXPECT_EQ(input.touch(0).position, vec2(320, 360));
    EXPECT_EQ(input.touch(1).position, vec2(960, 540));
    EXPECT_TRUE(input.pointer_went_down());
    EXPECT_EQ(input.pointer_position(), vec2(320, 360));

    // only the first finger works the pointer
    feed(finger(SDL_FINGERMOTION, 7002, 0.5f, 0.5f));
    next_frame();
    EXPECT_EQ(input.touch(1).phase, TouchPhase::moved);
    EXPECT_EQ(input.pointer_position(), vec2(320, 360));
    feed(finger(SDL_FINGERUP, 7001, 0.25f, 0.5f));
    next_frame();
    EXPECT_TRUE(input.pointer_went_up());
    EXPECT_EQ(touch_with_id(input, 0)->phase, TouchPhase::ended);

    // a new finger takes the smallest free id, never a played finger's
    feed(finger(SDL_FINGERDOWN, 7003, 0.1f, 0.1f));
    // 7002 still holds id 1, so 7003 gets the 0 that 7001 gave up; the phase tells the new finger
    // from the old.
    next_frame();
    ASSERT_NE(touch_with_id(input, 0), nullptr);
    EXPECT_EQ(touch_with_id(input, 0)->phase, TouchPhase::began);
    EXPECT_EQ(touch_with_id(input, 0)->position, vec2(128, 648));
}

TEST_F(Mapping, WheelPlaysTwoFingersAroundThePointerThatSpreadUpAndCloseDown) {
    struct Case {
        float notches;
        bool flipped;
        float factor;  // of the gap between the fingers
    };
    // Notches multiply: two down divide the gap by kPinchPerNotch twice. A flipped notch of 1
    // counts as -1.
    const std::vector<Case> cases = {
        {1, false, SdlInputMapper::kPinchPerNotch},
        {-2, false, 1 / (SdlInputMapper::kPinchPerNotch * SdlInputMapper::kPinchPerNotch)},
        {1, true, 1 / SdlInputMapper::kPinchPerNotch},  // "natural" scrolling turns the wheel round
    };
    for (const Case& c : cases) {
        // Each case has a mapper and input of its own, or the fingers still down from the case
        // before would carry their gap over.
        SdlInputMapper fresh;
        fresh.set_window_size({1280, 720, 1280, 720});
        Input in;
        fresh.feed(mouse_motion(639, 359), in);
        fresh.feed(wheel(c.notches, c.flipped), in);
        fresh.before_frame(in);
        in.begin_frame();
        // they touch down first, at the starting spread, on both sides of the pointer
        ASSERT_EQ(in.touch_count(), 2u) << c.notches;
        const Touch* a = touch_with_id(in, kTwoFingerIds[0]);
        const Touch* b = touch_with_id(in, kTwoFingerIds[1]);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->phase, TouchPhase::began);
        const float start_gap = glm::distance(a->position, b->position);
        EXPECT_NEAR(start_gap, 144, 0.01f);  // 10% of the 720 pixels on each side
        EXPECT_NEAR(((a->position + b->position) * 0.5f).x, 639.5f, 0.01f);  // the pointer's pixel centre
        EXPECT_NEAR(((a->position + b->position) * 0.5f).y, 360.5f, 0.01f);

        // Nothing new is fed: the notch was held back for a frame, so the game first sees the
        // starting gap and can measure the change against it.
        fresh.before_frame(in);
        in.begin_frame();
        a = touch_with_id(in, kTwoFingerIds[0]);
        b = touch_with_id(in, kTwoFingerIds[1]);
        EXPECT_EQ(a->phase, TouchPhase::moved);
        EXPECT_EQ(b->phase, TouchPhase::moved);
        EXPECT_NEAR(glm::distance(a->position, b->position), start_gap * c.factor, 0.01f) << c.notches;
    }
}

TEST_F(Mapping, WheelFingersLiftOnceTheWheelRests) {
    feed(mouse_motion(400, 300));
    feed(wheel(1));
    next_frame();  // down
    next_frame();  // moved
    int frames = 0;
    // The lookup gives null once the fingers are gone, so it is tested before the phase is read.
    // The ended phase lasts one frame, and the loop stops on it.
    while (touch_with_id(input, kTwoFingerIds[0]) && touch_with_id(input, kTwoFingerIds[0])->phase != TouchPhase::ended) {
        // another notch while they are still down keeps the same two fingers going
        if (frames == 2) feed(wheel(1));
        next_frame();
        ASSERT_LT(++frames, 40) << "the played fingers never lift";
    }
    // The notch fed at frame 2 starts the quiet count afresh, so the lift may not come sooner than
    // this.
    EXPECT_GE(frames, SdlInputMapper::kWheelQuietFrames);
    EXPECT_EQ(touch_with_id(input, kTwoFingerIds[1])->phase, TouchPhase::ended);
    next_frame();
    EXPECT_EQ(input.touch_count(), 0u);
}

TEST_F(Mapping, RightDragTurnsTwoFingersClockwiseAboutWhereItBegan) {
    feed(mouse_motion(640, 360));
    feed(mouse_button(true, SDL_BUTTON_RIGHT, 640, 360));
    next_frame();
    ASSERT_EQ(input.touch_count(), 2u);
    const vec2 centre = finger_centre();
    const vec2 arm_before = touch_with_id(input, kTwoFingerIds[0])->position - centre;
    EXPECT_FALSE(input.pointer_went_down());  // the right button is no press

    feed(mouse_motion(740, 360));  // 100 points to the right
    next_frame();
    const vec2 arm_after = touch_with_id(input, kTwoFingerIds[0])->position - centre;
    EXPECT_EQ(touch_with_id(input, kTwoFingerIds[0])->phase, TouchPhase::moved);
    // atan2 of the cross and dot products gives the signed angle from the old arm to the new,
    // positive anticlockwise. It wraps at 180 degrees, so 100 * kTwistDegreesPerPixel has to stay
    // below that.
    const float turned = std::atan2(arm_before.x * arm_after.y - arm_before.y * arm_after.x, glm::dot(arm_before, arm_after)) *
                         180.0f / 3.14159265f;
    EXPECT_NEAR(turned, -100 * SdlInputMapper::kTwistDegreesPerPixel, 0.01f);  // negative: clockwise, y up
    // A still centre and an unchanged arm mean a pure turn, with no pan or pinch mixed in.
    EXPECT_NEAR(glm::distance(finger_centre(), centre), 0, 0.01f);
    EXPECT_NEAR(glm::length(arm_after), glm::length(arm_before), 0.01f);

    feed(mouse_button(false, SDL_BUTTON_RIGHT, 740, 360));
    next_frame();
    // The lift comes with the release itself, without the quiet frames a wheel waits for.
    EXPECT_EQ(touch_with_id(input, kTwoFingerIds[0])->phase, TouchPhase::ended);
    EXPECT_EQ(touch_with_id(input, kTwoFingerIds[1])->phase, TouchPhase::ended);
}

TEST_F(Mapping, GameKeysGoDownOncePerPressAndComeUpWhenTheWindowLosesFocus) {
    feed(key(true, SDL_SCANCODE_W));
    next_frame();
    EXPECT_TRUE(input.key_went_down(Key::W));
    EXPECT_TRUE(input.key_held(Key::W));
    // A repeat must not count as a new press, or holding W would look like pressing it over and
    // over.
    feed(key(true, SDL_SCANCODE_W, true));  // the keyboard's repeat
    next_frame();
    EXPECT_FALSE(input.key_went_down(Key::W));
    EXPECT_TRUE(input.key_held(Key::W));

    for (SDL_Scancode code : {SDL_SCANCODE_A, SDL_SCANCODE_S, SDL_SCANCODE_D, SDL_SCANCODE_R}) feed(key(true, code));
    // Q is not one of the game's keys, and feed answers false for it. The mapper is called
    // directly because the fixture's helper drops that answer.
    EXPECT_FALSE(mapper.feed(key(true, SDL_SCANCODE_Q), input));
    next_frame();
    for (Key k : {Key::A, Key::S, Key::D, Key::R}) EXPECT_TRUE(input.key_went_down(k));

    // A comes up by its own key event; W, S, D and R get none, so only the loss of focus can
    // release them.
    feed(key(false, SDL_SCANCODE_A));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    feed(focus);
    next_frame();
    for (Key k : {Key::W, Key::A, Key::S, Key::D, Key::R}) EXPECT_FALSE(input.key_held(k));
}

TEST_F(Mapping, HoverIsOnlyWhileTheMouseIsOverTheWindow) {
    EXPECT_FALSE(mapper.hover());
    feed(mouse_motion(10, 710));
    // No next_frame is needed: hover follows the events at once, apart from the frame's input.
    // Here y is 720 - 710.5 = 9.5.
    ASSERT_TRUE(mapper.hover());
    EXPECT_EQ(*mapper.hover(), vec2(10.5f, 9.5f));
    SDL_Event leave{};
    leave.type = SDL_WINDOWEVENT;
    leave.window.event = SDL_WINDOWEVENT_LEAVE;
    feed(leave);
    EXPECT_FALSE(mapper.hover());
}

}  // namespace
}  // namespace sg::desktop
