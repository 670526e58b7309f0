#pragma once
// Whether a windowed run can open a window, and on which of SDL's video drivers.
namespace sg::desktop {

enum class VideoChoice {
    usual,      // SDL's own pick: the desktop's display (or the driver the player forced)
    offscreen,  // no display, but a screenshot run: SDL's offscreen driver draws through EGL
    none,       // no display and nothing to draw offscreen for: the run cannot go on
};

// `display`: DISPLAY or WAYLAND_DISPLAY is set; `forced`: SDL_VIDEODRIVER is set by the player.
VideoChoice choose_video(bool display, bool forced, bool screenshot);

// Reads the environment and, for the offscreen choice, sets SDL_VIDEODRIVER=offscreen and
// SDL_AUDIODRIVER=dummy before SDL starts.
VideoChoice prepare_video_driver(bool screenshot);

}  // namespace sg::desktop
