#include "desktop/FramePacer.h"

#include <algorithm>
#include <thread>

namespace sg::desktop {

namespace {
// Frames measured at a time to tell whether the swaps really wait for the display.
constexpr int kProbeFrames = 30;
}  // namespace

FramePacer::FramePacer(bool vsync) : last_begin_(Clock::now()), trust_vsync_(vsync) {}

float FramePacer::begin_frame() {
    const Clock::time_point now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - last_begin_).count();
    last_begin_ = now;
    return static_cast<float>(std::min(seconds, static_cast<double>(kLongestFrame)));
}

void FramePacer::end_frame() {
    const double spent = std::chrono::duration<double>(Clock::now() - last_begin_).count();
    if (trust_vsync_) {
        measured_seconds_ += spent;
        // swaps that keep returning in well under a display frame do not wait for it (a virtual
        // display, a compositor that drops frames): from then on the sleep paces the loop
        if (++measured_ == kProbeFrames) {
            if (measured_seconds_ / kProbeFrames < kTargetFrameSeconds * 0.7) trust_vsync_ = false;
            measured_ = 0;
            measured_seconds_ = 0;
        }
    }
    if (trust_vsync_) return;
    const auto due = last_begin_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kTargetFrameSeconds));
    std::this_thread::sleep_until(due);
}

void FramePacer::restart() { last_begin_ = Clock::now(); }

}  // namespace sg::desktop
