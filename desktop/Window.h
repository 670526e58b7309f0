#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context, resizable, drawn at the full pixel size
// of a high-DPI screen, with a fullscreen toggle.
#include <SDL_video.h>

#include <stdexcept>

#include "desktop/SdlInputMapper.h"

namespace sg::desktop {

// The window or its GL context could not be made; what() says why in a line.
struct WindowError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// SDL's video (and events) for the lifetime of the object.
class SdlVideo {
public:
    SdlVideo();  // throws WindowError
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
};

class Window {
public:
    // `width` x `height` in SDL's units (points). `vsync`: ask for swaps in step with the display.
    // `hidden`: made unseen, until show(). Throws WindowError.
    Window(const char* title, int width, int height, bool vsync, bool hidden = false);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    WindowSize size() const;
    std::uint32_t id() const { return SDL_GetWindowID(window_); }
    // Hidden or minimised: nothing to draw, and the game should not advance.
    bool out_of_sight() const;
    void toggle_fullscreen();
    void show() { SDL_ShowWindow(window_); }
    void swap();
    // Whether the swaps wait for the display (the driver accepted a swap interval).
    bool vsync() const { return vsync_; }
    // Frames the display shows per second, 0 when it does not say.
    int refresh_rate() const;

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool vsync_ = false;
    bool offscreen_ = false;  // SDL's offscreen driver: a swap presents nothing and waits for nothing
};

}  // namespace sg::desktop
