#include "app/FixedStepRun.h"

#include <cmath>
#include <optional>

#include "app/BattleRecorder.h"
#include "app/Dump.h"
#include "app/RunSetup.h"
#include "app/ScriptPlayer.h"
#include "engine/Engine.h"

namespace sg {

std::uint64_t run_fixed_frames(Engine& engine, const RunOptions& options, const Script& script, std::ostream& errors,
                               const std::function<bool()>& after_frame, BattleRecorder* recorder) {
    World& world = engine.world();
    const double frame_time = options.frame_time;
    std::optional<std::uint64_t> limit = options.frames;
    if (options.seconds) limit = static_cast<std::uint64_t>(std::llround(*options.seconds / frame_time));
    if (!limit && script.actions.empty()) limit = 1;

    ScriptCursor cursor(script);
    ScriptPlayer player(engine);
    player.set_recorder(recorder);
    std::uint64_t frames_done = 0;
    bool quit = false;
    auto play_due = [&] {
        for (const ScriptAction& action : cursor.take_due(frames_done, frame_time))
            if (!player.play(action, frames_done, static_cast<double>(frames_done) * frame_time)) return false;
        return true;
    };
    while (!limit || frames_done < *limit) {
        if (!play_due()) {
            quit = true;
            break;
        }
        engine.frame();
        ++frames_done;
        if (recorder) recorder->after_frame();
        if (world.quit_requested()) break;
        if (after_frame && !after_frame()) {
            quit = true;
            break;
        }
        // without a length, the run goes on for the frame after the last line, so a tap there lands
        if (!limit && cursor.finished()) break;
    }
    // lines due at the very end of a run of fixed length (a dump at the last moment) still play
    if (!quit && limit && frames_done == *limit && !world.quit_requested()) quit = !play_due();
    if (!quit) warn_unplayed(cursor, static_cast<double>(frames_done) * frame_time, errors);

    if (options.dump && !write_dump(dump_world(world, frames_done), *options.dump))
        throw RunFailure("--dump: cannot write " + in_quotes(options.dump->string()));
    return frames_done;
}

}  // namespace sg
