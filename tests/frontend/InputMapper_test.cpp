// A finger held still on a touch screen stands in for the W key: after half a second it holds W
// until it lifts; a finger that drags first, a second finger, or a quick tap never does.
#include <gtest/gtest.h>

#include <string>

#include "frontend/InputMapper.h"
#include "platform/input.h"

namespace sg::frontend {
namespace {

struct Glass {
    InputMapper mapper;
    Input input;
    Glass() { mapper.set_window_size({915, 412, 1830, 824}); }
    // One frame of `seconds`, as the front end runs it.
    void frame(float seconds = 1.0f / 60.0f) {
        mapper.before_frame(input, seconds);
        input.begin_frame();
    }
    void frames(int count, float seconds = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) frame(seconds);
    }
    bool walking() const { return input.key_held(Key::W); }
};

TEST(LongPress, AFingerHeldStillHoldsWFromHalfASecondUntilItLifts) {
    Glass glass;
    glass.mapper.finger(FingerPhase::down, 7, {900, 400}, glass.input);
    glass.frames(29);  // 0.483 s
    EXPECT_FALSE(glass.walking());
    glass.frame(1.0f / 30.0f);  // 0.517 s
    EXPECT_TRUE(glass.walking()) << "half a second";
    EXPECT_TRUE(glass.input.key_went_down(Key::W));
    // once walking, the finger may drag to turn the camera and W stays down
    glass.mapper.finger(FingerPhase::move, 7, {1100, 420}, glass.input);
    glass.frames(10);
    EXPECT_TRUE(glass.walking());
    glass.mapper.finger(FingerPhase::up, 7, {1100, 420}, glass.input);
    glass.frame();
    EXPECT_FALSE(glass.walking()) << "lifting lets W go";
}

TEST(LongPress, CountsRealTimeNotFrames) {
    Glass glass;
    glass.mapper.finger(FingerPhase::down, 1, {500, 300}, glass.input);
    glass.frames(4, 0.1f);
    EXPECT_FALSE(glass.walking());
    glass.frame(0.15f);
    EXPECT_TRUE(glass.walking()) << "five frames that make over half a second";
}

TEST(LongPress, IsNoneForADragASecondFingerOrATap) {
    struct Case {
        std::string what;
        void (*before_the_wait)(Glass&);
    };
    const Case cases[] = {
        {"a drag past the slop (3% of 824 pixels is about 25)",
         [](Glass& g) { g.mapper.finger(FingerPhase::move, 1, {530, 300}, g.input); }},
        {"a second finger: a pinch",
         [](Glass& g) { g.mapper.finger(FingerPhase::down, 2, {900, 500}, g.input); }},
        {"a tap, lifted at once", [](Glass& g) { g.mapper.finger(FingerPhase::up, 1, {500, 300}, g.input); }},
    };
    for (const Case& c : cases) {
        Glass glass;
        glass.mapper.finger(FingerPhase::down, 1, {500, 300}, glass.input);
        glass.frame();
        c.before_the_wait(glass);
        glass.frames(60);
        EXPECT_FALSE(glass.walking()) << c.what;
    }
    Glass jitter;  // a finger that trembles within the slop is still held still
    jitter.mapper.finger(FingerPhase::down, 1, {500, 300}, jitter.input);
    jitter.mapper.finger(FingerPhase::move, 1, {512, 306}, jitter.input);
    jitter.frames(31);
    EXPECT_TRUE(jitter.walking());
}

}  // namespace
}  // namespace sg::frontend
