// Timed routines and delayed calls in game time.
#include <gtest/gtest.h>

#include "tests/engine/TestWorld.h"
#include "platform/fields.h"

namespace sg::testing {
namespace {

// Drives real routines and delayed calls through a TestWorld and checks when they run on the game
// clock. Timer is the component under test: its routines append to marks each time they get past a
// wait, so the size of marks tells how far they came and its values tell when. SchedulerTest gives
// each test a fresh world with one Timer. A test starts a routine or call, steps whole frames,
// then reads marks, calls or the scheduler's count of waiting routines.
class Timer : public Component {
public:
    std::vector<double> marks;  // game clock at each step of a routine
    bool flag = false;
    int calls = 0;

    Routine three_waits(float seconds) {
        marks.push_back(scene().time().clock());
        for (int i = 0; i < 3; ++i) {
            co_await wait_seconds(seconds);
            marks.push_back(scene().time().clock());
        }
    }
    Routine until_flag() {
        // The condition reads the member through this each time it is tested, so a test can set
        // flag from outside while the routine waits.
        co_await wait_until([this] { return flag; });
        marks.push_back(scene().time().clock());
    }
    Routine frames(int count) {
        for (int i = 0; i < count; ++i) {
            co_await next_frame();
            // Frame numbers go into the same vector as clock times elsewhere, so a test that mixes
            // the two clears marks in between.
            marks.push_back(static_cast<double>(scene().time().frame()));
        }
    }
    Routine ends_at_once() {
        ++calls;
        // Without this the function would not be a coroutine at all, as it has no wait of its own.
        co_return;
    }
    // The cast is unchecked, so this may only be given to a Timer's own invoke calls.
    static void count_call(Component& self) { ++static_cast<Timer&>(self).calls; }

    static const TypeInfo& static_type();
    static void describe(Fields<Timer>&) {}
};
SG_COMPONENT(Timer)

struct SchedulerTest : ::testing::Test {
    SchedulerTest() {
        object = tw.world->create("Timer");
        timer = &object->add<Timer>();
    }
    TestWorld tw;
    Object* object;
    Timer* timer;
};

TEST_F(SchedulerTest, TheFirstStepRunsInsideStartAndARoutineThatEndsAtOnceLeavesNothingBehind) {
    RoutineHandle handle = timer->start_routine(timer->ends_at_once());
    EXPECT_EQ(timer->calls, 1);
    EXPECT_FALSE(handle);
    EXPECT_EQ(tw.world->scheduler().waiting_routines(), 0u);
    timer->start_routine(timer->three_waits(1));
    EXPECT_EQ(timer->marks.size(), 1u) << "first step at once, then waiting";
}

struct SpeedCase {
    float speed;
    float real_seconds;       // how long the test runs
    std::size_t steps_done;   // steps of three_waits(1) done by then, the first included
};

class RoutineSpeeds : public SchedulerTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(RoutineSpeeds, WaitsCountGameTime) {
    const SpeedCase& c = GetParam();
    // With speed 3, 0.35 real seconds are 21 frames of 0.05 game seconds, 1.05 in all: one wait
    // has ended and marks holds 2 steps.
    tw.world->time().set_speed(c.speed);
    timer->start_routine(timer->three_waits(1));
    tw.run_seconds(c.real_seconds);
    EXPECT_EQ(timer->marks.size(), c.steps_done);
    // A wait can only end on a frame, so a gap may be off by one frame of game time, 0.05 at speed
    // 3. At speed 0 there is a single mark and nothing to compare.
    for (std::size_t i = 1; i < timer->marks.size(); ++i)
        EXPECT_NEAR(timer->marks[i] - timer->marks[i - 1], 1.0, 1.0 / 60 * c.speed + 1e-6) << "each wait is one game second";
}

INSTANTIATE_TEST_SUITE_P(Speeds, RoutineSpeeds,
                         ::testing::Values(SpeedCase{1, 0.95f, 1}, SpeedCase{1, 1.05f, 2}, SpeedCase{1, 3.05f, 4},
                                           SpeedCase{3, 0.35f, 2}, SpeedCase{3, 1.05f, 4}, SpeedCase{0, 10, 1}));

TEST_F(SchedulerTest, AWaitOfASixthOfASecondAtSixtyFramesEndsOnTheTenthFrame) {
    timer->start_routine(timer->three_waits(0.1f));
    // Five frames make 0.083 s, short of the wait; the sixth reaches 0.1, where rounding must not
    // cost another frame.
    tw.step(5);
    EXPECT_EQ(timer->marks.size(), 1u);
    tw.step(1);
    EXPECT_EQ(timer->marks.size(), 2u) << "0.1 s is six frames at 60 frames a second, not seven";
}

TEST_F(SchedulerTest, AZeroWaitEndsInTheNextFrameAndPausedGamesHoldEverything) {
    timer->start_routine(timer->three_waits(0));
    tw.step();
    EXPECT_EQ(timer->marks.size(), 2u);
    tw.world->time().set_speed(0);
    timer->start_routine(timer->three_waits(0.5f));
    // Two marks from before, the new routine's first step and the two zero waits left make five.
    tw.step(120);
    EXPECT_EQ(timer->marks.size(), 5u) << "zero waits still end at speed 0; the half-second one does not";
    tw.world->time().set_speed(1);
    tw.run_seconds(0.5f);
    EXPECT_EQ(timer->marks.size(), 6u);
}

TEST_F(SchedulerTest, WaitUntilTestsOncePerFrameAndNextFrameResumesEachFrame) {
    timer->start_routine(timer->until_flag());
    tw.step(3);
    EXPECT_TRUE(timer->marks.empty());
    timer->flag = true;
    tw.step();
    EXPECT_EQ(timer->marks.size(), 1u);

    timer->marks.clear();
    timer->start_routine(timer->frames(3));
    // Read after the start and before stepping, so the first resume falls on before + 1. Five
    // steps still give three marks, because the routine has ended by then.
    std::uint64_t before = tw.world->time().frame();
    tw.step(5);
    EXPECT_EQ(timer->marks, (std::vector<double>{double(before + 1), double(before + 2), double(before + 3)}));
}

TEST_F(SchedulerTest, StoppingOneRoutineAllOfAComponentOrHidingTheObjectEndsThem) {
    RoutineHandle first = timer->start_routine(timer->three_waits(1));
    timer->start_routine(timer->three_waits(1));
    timer->stop_routine(first);
    tw.run_seconds(1.05f);
    EXPECT_EQ(timer->marks.size(), 3u) << "two first steps, one resumed";
    timer->stop_all_routines();
    EXPECT_EQ(tw.world->scheduler().waiting_routines(), 0u);

    timer->marks.clear();
    timer->start_routine(timer->three_waits(1));
    // Hidden and shown again with no frame between, so the hiding itself must end the routine. The
    // 3.5 seconds that follow would be enough for all three waits.
    object->set_active(false);
    object->set_active(true);
    tw.run_seconds(3.5f);
    EXPECT_EQ(timer->marks.size(), 1u) << "hiding the object stopped the routine for good";
}

TEST_F(SchedulerTest, DelayedAndRepeatingCallsRunOnGameTimeUntilCancelled) {
    timer->invoke(&Timer::count_call, 0.5f);
    timer->invoke_repeating(&Timer::count_call, 0, 0.4f);
    tw.step();
    EXPECT_EQ(timer->calls, 1) << "a repeating call with delay 0 runs in the first frame";
    tw.run_seconds(1.0f);  // repeats at 0.4 and 0.8, the single call at 0.5
    EXPECT_EQ(timer->calls, 4);
    tw.world->time().set_speed(0);
    tw.run_seconds(2);
    EXPECT_EQ(timer->calls, 4);
    tw.world->time().set_speed(1);
    // The next repeat is due at 1.2 game seconds, so without the cancel the two seconds below
    // would add calls.
    timer->cancel_invokes();
    tw.run_seconds(2);
    EXPECT_EQ(timer->calls, 4);
}

}  // namespace
}  // namespace sg::testing
