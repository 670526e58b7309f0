#include "desktop/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <string>

namespace sg::desktop {

SdlVideo::SdlVideo() {
    // a mouse is a pointer, never a touch; fingers are fed as touches by the input mapper
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw WindowError(std::string("SDL's video does not start: ") + SDL_GetError());
}

SdlVideo::~SdlVideo() { SDL_Quit(); }

Window::Window(const char* title, int width, int height, bool vsync, bool hidden) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (hidden ? SDL_WINDOW_HIDDEN : 0);
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    const bool offscreen = std::string(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "") == "offscreen";
    offscreen_ = offscreen;
    const std::string where = offscreen ? "the offscreen video driver" : "the display";
    if (!window_) throw WindowError(where + " gives no window: " + SDL_GetError());
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        throw WindowError(where + " gives no OpenGL 3.3 core context (" + why + ")" +
                          (offscreen ? "; it needs Mesa's EGL and its software renderer (Debian: libegl1 "
                                       "libegl-mesa0 libgl1-mesa-dri)"
                                     : ""));
    }
    if (epoxy_gl_version() < 33) {
        int version = epoxy_gl_version();
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        throw WindowError(where + " gives OpenGL " + std::to_string(version / 10) + "." + std::to_string(version % 10) +
                          ", the game needs 3.3 core");
    }
    // a display faster than 60 Hz shows every second (or third) frame: the game's pace stays near 60
    const int refresh = refresh_rate();
    const int interval = refresh > 75 ? (refresh + 30) / 60 : 1;
    vsync_ = vsync && SDL_GL_SetSwapInterval(interval) == 0;
    if (!vsync) SDL_GL_SetSwapInterval(0);
}

void Window::swap() {
    // Nothing throttles a swap on the offscreen driver, and Mesa's software renderer then keeps
    // taking in frames it has not drawn yet: tens of megabytes of queued work. Waiting for each
    // frame to be drawn keeps the memory of a long game flat.
    if (offscreen_) glFinish();
    SDL_GL_SwapWindow(window_);
}

Window::~Window() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
}

WindowSize Window::size() const {
    WindowSize size;
    SDL_GetWindowSize(window_, &size.width, &size.height);
    SDL_GL_GetDrawableSize(window_, &size.pixel_width, &size.pixel_height);
    return size;
}

bool Window::out_of_sight() const { return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0; }

void Window::toggle_fullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    // the desktop's own mode: no mode switch, the drawable simply becomes the screen
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

int Window::refresh_rate() const {
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window_, &mode) != 0) return 0;
    return mode.refresh_rate;
}

}  // namespace sg::desktop
