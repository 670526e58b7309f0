#pragma once
// Game time: seconds scaled by the game speed factor (0 pauses everything that runs on game time).
#include <cstdint>

namespace sg {

class Time {
public:
    // Game time since the last frame: the real frame time times the speed factor.
    float delta() const { return delta_; }
    // Game clock: the sum of every frame's game time since the run began (scene loads keep it).
    double clock() const { return clock_; }
    float speed() const { return speed_; }
    // Negative speeds are read as 0.
    void set_speed(float speed) { speed_ = speed < 0 ? 0 : speed; }
    // Real (unscaled) time of the last frame and since the run began.
    float real_delta() const { return real_delta_; }
    double real_clock() const { return real_clock_; }
    std::uint64_t frame() const { return frame_; }

    // A replay puts the clocks back where they stood when its battle began: waits compare against
    // the clock, so the same sums must be formed from the same starting values.
    void resume_at(double clock, double real_clock, std::uint64_t frame) {
        clock_ = clock;
        real_clock_ = real_clock;
        frame_ = frame;
    }

    // The engine advances time once at the start of every frame.
    void advance(float real_delta) {
        real_delta_ = real_delta;
        real_clock_ += real_delta;
        delta_ = real_delta * speed_;
        clock_ += static_cast<double>(delta_);
        ++frame_;
    }

private:
    float delta_ = 0;
    double clock_ = 0;
    float speed_ = 1;
    float real_delta_ = 0;
    double real_clock_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace sg
