#pragma once
// A run of fixed frames played from a script, as the headless runner does it; a window drawing
// each frame (the screenshot runs) plays the very same frames.
#include <functional>
#include <iosfwd>

#include "app/Options.h"
#include "app/Script.h"

namespace sg {

class BattleRecorder;
class Engine;

// Runs `engine` (already started) for the frames the options ask (--frames, --seconds, or until
// the script ends; one frame with neither), playing the script's lines before their frames and the
// ones due at the very end, then writes --dump. `after_frame` runs after each frame; false stops the
// run there (a closed window). `recorder` (may be null) is told of every frame and script action.
// Returns the frames run. Throws RunFailure.
std::uint64_t run_fixed_frames(Engine& engine, const RunOptions& options, const Script& script, std::ostream& errors,
                               const std::function<bool()>& after_frame = {}, BattleRecorder* recorder = nullptr);

}  // namespace sg
