#pragma once
// A run of the game in a window: the engine steps real time (at most 0.1 s a frame) while the
// window is in sight, the scene is drawn after each frame and the player's mouse, fingers and keys
// feed the input. With --screenshot the run steps fixed frames instead, exactly as a headless run
// with the same flags and script would, draws each of them and saves the last as a PNG; without a
// display it draws offscreen.
#include <iosfwd>

#include "app/Options.h"

namespace sg {

// Returns the exit code: 0, or 2 after one line on `errors` saying what stopped the run (no
// display, no GL 3.3 context, a missing file, a bad script line, a broken scene).
int run_windowed(const RunOptions& options, std::ostream& errors);
// `spireguard --replay FILE`: the replay at its recorded pace in a window (ReplayPlayback.h).
int run_windowed_replay(const RunOptions& options, std::ostream& out, std::ostream& errors);

}  // namespace sg
