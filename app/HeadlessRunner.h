#pragma once
// A run of the game without a window: the engine steps fixed frames as fast as it can, fed by a
// script of timed actions instead of a player, and the world can be dumped as JSON on the way.
#include <iosfwd>

#include "app/Options.h"

namespace sg {

// Plays one run as the options say. Returns the exit code: 0, or 2 after telling `errors` in one
// line what was wrong (a missing file, a bad script line, a broken scene, a script step that found
// nothing to act on).
int run_headless(const RunOptions& options, std::ostream& errors);

}  // namespace sg
