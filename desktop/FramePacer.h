#pragma once
// Keeps the window's loop near 60 frames a second without spinning a core: the display's swap
// paces it when vsync works; a sleep to the frame's deadline does when it does not, or when the
// swaps do not really wait (a virtual display, a compositor that drops frames). With working vsync
// the swap has already passed the deadline, so the sleep costs nothing.
#include <chrono>

namespace sg::desktop {

// The frame time handed to the engine: the real time since the last frame, at most a tenth of a
// second (a stall or a dragged window does not become one long jump in the game).
inline constexpr float kLongestFrame = 0.1f;
inline constexpr double kTargetFrameSeconds = 1.0 / 60.0;

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    FramePacer();
    // Seconds since the last frame began, capped; starts the new frame's clock.
    float begin_frame();
    // After the swap: sleeps what is left of the frame, if anything.
    void end_frame();
    // After a pause (minimised window): the next frame counts from now, not from before the pause.
    void restart();

private:
    Clock::time_point last_begin_;
};

}  // namespace sg::desktop
