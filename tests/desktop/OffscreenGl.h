#pragma once
// A GL 3.3 core context on SDL's offscreen driver (Mesa's llvmpipe through EGL), for tests that
// draw: no X server needed.
#include <cstdlib>
#include <memory>

#include "desktop/Window.h"

namespace sg::desktop::testing {

struct OffscreenGl {
    explicit OffscreenGl(int width = 320, int height = 240) {
        // the tests' environment says so already; this is for running the binary by hand
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        video = std::make_unique<SdlVideo>();
        window = std::make_unique<Window>("test", width, height, false);
    }
    ~OffscreenGl() {
        window.reset();
        video.reset();
    }
    std::unique_ptr<SdlVideo> video;
    std::unique_ptr<Window> window;
};

}  // namespace sg::desktop::testing
