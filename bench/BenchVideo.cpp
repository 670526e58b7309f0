/*
 * Sets SDL's default drivers before starting its video, on the first call only.
 */
#include "bench/BenchVideo.h"

#include <cstdlib>

#include "desktop/Window.h"

namespace sg::bench {

void start_video_once() {
    static const bool started = [] {
        // The 0 keeps a driver already set.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        static desktop::SdlVideo video;
        return true;
    }();
    (void)started;
}

}  // namespace sg::bench
