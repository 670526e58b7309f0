/*
 * Turns a few environment variables into a video choice and, for a screenshot run without a
 * display, points SDL at its offscreen and dummy drivers. SDL reads these variables when it
 * starts, so prepare_video_driver must run first.
 */
#include "desktop/DisplayChoice.h"

#include <cstdlib>

namespace sg::desktop {

namespace {
// A variable that exists but is empty counts as unset, so DISPLAY="" is no display.
bool set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}
}  // namespace

VideoChoice choose_video(bool display, bool forced, bool screenshot) {
    if (display || forced) return VideoChoice::usual;
    return screenshot ? VideoChoice::offscreen : VideoChoice::none;
}

VideoChoice prepare_video_driver(bool screenshot) {
    VideoChoice choice = choose_video(set("DISPLAY") || set("WAYLAND_DISPLAY"), set("SDL_VIDEODRIVER"), screenshot);
    if (choice == VideoChoice::offscreen) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    return choice;
}

}  // namespace sg::desktop
