#include "desktop/FramePacer.h"

#include <algorithm>
#include <thread>

namespace sg::desktop {

namespace {
// A little short of a whole frame, so a swap that waited for the display is never made to wait
// for the one after it.
constexpr double kDeadlineSeconds = kTargetFrameSeconds - 0.0005;
}  // namespace

FramePacer::FramePacer() : last_begin_(Clock::now()) {}

float FramePacer::begin_frame() {
    const Clock::time_point now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - last_begin_).count();
    last_begin_ = now;
    return static_cast<float>(std::min(seconds, static_cast<double>(kLongestFrame)));
}

void FramePacer::end_frame() {
    std::this_thread::sleep_until(last_begin_ +
                                  std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kDeadlineSeconds)));
}

void FramePacer::restart() { last_begin_ = Clock::now(); }

}  // namespace sg::desktop
