#pragma once
// Plays a replay (Replay.h) back into a fresh engine: puts the save, the clocks and the screen as
// they were when the battle began, starts the battle from the recorded seed, then feeds each
// frame its recorded input and time. At every recorded wave end it compares the digest of the
// game state with the recorded one and stops at the first that differs.
#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/Replay.h"
#include "engine/Engine.h"

namespace sg {

class Engine;
class ScriptPlayer;

class ReplayPlayback {
public:
    // `engine` is fresh (a save in memory, nothing started).
    ReplayPlayback(Engine& engine, const Replay& replay);
    ~ReplayPlayback();

    bool finished() const { return failed_ || frame_ == replay_.frame_times.size(); }
    bool failed() const { return failed_; }
    std::size_t frames_played() const { return frame_; }
    // The recorded real time of the next frame.
    float next_frame_time() const { return replay_.frame_times[frame_]; }
    // Plays the next frame. False once the game went another way than the recording did; the
    // verdict then says where.
    bool step();
    // Plays whatever is left and checks the end.
    bool play_to_end();
    // One line: the replay matched, or where it first differed.
    const std::string& verdict() const { return verdict_; }

private:
    void feed_due();
    void check_end();
    std::string where(std::size_t frame) const;

    Engine& engine_;
    const Replay& replay_;
    std::unique_ptr<ScriptPlayer> player_;
    std::size_t frame_ = 0;
    std::size_t next_event_ = 0;
    std::size_t next_wave_ = 0;
    bool failed_ = false;
    bool checked_end_ = false;
    std::string verdict_;
};

// Options for the engine of a playback: the run's assets, a save in memory, the recorded screen.
EngineOptions replay_engine_options(const RunOptions& options, const Replay& replay);

// `spireguard --replay FILE --headless`: plays it as fast as it goes; says on `out` whether it
// matched. Returns 0 when it did, 1 when the game went another way, 2 for a file refused.
int run_replay_headless(const RunOptions& options, std::ostream& out, std::ostream& errors);

}  // namespace sg
