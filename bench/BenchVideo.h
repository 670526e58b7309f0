#pragma once
// SDL's video for the benchmarks that draw: started once for the whole process and kept up until it
// exits, since X11, started and stopped again and again, sometimes refuses the next start ("x11 not
// available"). Offscreen unless SDL_VIDEODRIVER says otherwise (x11 under Xvfb, say): the
// benchmarks measure the renderer, not a display's vsync.
namespace sg::bench {

void start_video_once();

}  // namespace sg::bench
