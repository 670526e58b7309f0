#pragma once
// Keeps the window's loop near 60 frames a second without spinning a core: the display's swap
// paces it when vsync works, a sleep does when it does not (or when the swaps turn out not to
// wait, as on a virtual display).
#include <chrono>

namespace sg::desktop {

// The frame time handed to the engine: the real time since the last frame, at most a tenth of a
// second (a stall or a dragged window does not become one long jump in the game).
inline constexpr float kLongestFrame = 0.1f;
inline constexpr double kTargetFrameSeconds = 1.0 / 60.0;

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    explicit FramePacer(bool vsync);
    // Seconds since the last frame began, capped; starts the new frame's clock.
    float begin_frame();
    // After the swap: sleeps what is left of the frame unless the swap already waited.
    void end_frame();
    // After a pause (minimised window): the next frame counts from now, not from before the pause.
    void restart();
    bool trusts_vsync() const { return trust_vsync_; }

private:
    Clock::time_point last_begin_;
    bool trust_vsync_;
    int measured_ = 0;
    double measured_seconds_ = 0;
};

}  // namespace sg::desktop
