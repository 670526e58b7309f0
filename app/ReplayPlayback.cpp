/*
 * Rebuilds the state a recorded battle began from, replays it one frame at a time and compares the
 * world's digest with the recorded ones. The constructor must finish its setup before the first
 * step(); each step then feeds the events due, runs a frame with its recorded time and checks the
 * wave marks that fall on the new frame count. The three cursors only move forward, so events and
 * marks have to be stored in frame order. The headless entry point adds path checks, an optional
 * dump and the exit codes.
 */
#include "app/ReplayPlayback.h"

#include <ostream>
#include <sstream>

#include "app/BattleRecorder.h"
#include "app/Dump.h"
#include "app/ReportingFailures.h"
#include "app/RunSetup.h"
#include "app/ScriptPlayer.h"
#include "engine/Engine.h"
#include "engine/SceneFile.h"
#include "game_registry.h"
#include "platform/store.h"

namespace sg {

ReplayPlayback::ReplayPlayback(Engine& engine, const Replay& replay) : engine_(engine), replay_(replay) {
    Store& store = engine.store();
    for (const auto& [key, value] : replay.store) {
        if (const auto* number = std::get_if<std::int32_t>(&value)) store.set_int(key, *number);
        else store.set_string(key, std::get<std::string>(value));
    }
    store.commit();
    World& world = engine.world();
    world.set_screen_size(replay.screen);
    world.input().rest_pointer_at(replay.pointer);
    world.time().set_speed(replay.speed);
    // Both clocks and the frame count continue from the recorded values, not from zero, so code
    // that reads them during the battle sees the same numbers again.
    world.time().resume_at(replay.clock, replay.real_clock, replay.start_frame);
    // objects count their creation order (some looks take their phase from it): the objects made
    // before the battle, the menu's, are stood in for by as many empty ones, which the load clears
    for (std::uint64_t made = 1; made < replay.first_serial; ++made) world.create("");
    // the same order as a recorded battle: the scene is in place, then the random source starts
    engine.start(kBattleScene);
    engine.reseed(replay.seed);
    player_ = std::make_unique<ScriptPlayer>(engine);
}

// Defined here because the header only forward-declares ScriptPlayer, and unique_ptr needs the
// complete type to delete it.
ReplayPlayback::~ReplayPlayback() = default;

// The time is counted from the start of the battle: a real clock of 95.5 against a recorded start
// of 90 reads "5.50 s".
std::string ReplayPlayback::where(std::size_t frame) const {
    return "frame " + std::to_string(frame) + " of the battle (" + seconds_text(engine_.world().time().real_clock() - replay_.real_clock) + ")";
}

// Plays every event stamped with the current frame, in stored order. The test is for equality, so
// an event stamped lower than frame_ would hold back all those behind it.
void ReplayPlayback::feed_due() {
    World& world = engine_.world();
    while (next_event_ < replay_.events.size() && replay_.events[next_event_].frame == frame_) {
        // The cursor moves on before the event is played, so an event that throws is not tried
        // again.
        const ReplayVerb& what = replay_.events[next_event_++].what;
        std::visit(
            [&](const auto& verb) {
                using T = std::decay_t<decltype(verb)>;
                if constexpr (std::is_same_v<T, InputEvent>) world.input().feed(verb);
                else if constexpr (std::is_same_v<T, ScreenSizeAction>) world.set_screen_size(vec2(verb.width, verb.height));
                else player_->play(ScriptAction{0, 0, verb}, frame_, world.time().real_clock());
            },
            what);
    }
}

// Input comes before the frame that reacts to it, and the digests are compared after it. Once the
// playback is finished, a further call plays nothing and repeats the result.
bool ReplayPlayback::step() {
    if (finished()) return !failed_;
    try {
        feed_due();
    } catch (const RunFailure&) {
        failed_ = true;
        verdict_ = "the replay went another way before " + where(frame_) + ": a recorded tap found nothing to act on";
        return false;
    }
    engine_.frame(replay_.frame_times[frame_]);
    ++frame_;
    // frame_ has already been raised: a mark at frame 120 is compared after frame_times[119] has
    // been played. Several marks may share a frame.
    while (next_wave_ < replay_.waves.size() && replay_.waves[next_wave_].frame == frame_) {
        const WaveMark& mark = replay_.waves[next_wave_++];
        if (state_digest(engine_.world()) != mark.digest) {
            failed_ = true;
            verdict_ = "the replay first differs from the recording at the end of wave " + std::to_string(mark.wave) + ", " +
                       where(frame_);
            return false;
        }
    }
    if (frame_ == replay_.frame_times.size()) check_end();
    return !failed_;
}

// Reached from both step() and play_to_end(); the flag keeps the trailing events and the verdict
// to one pass.
void ReplayPlayback::check_end() {
    if (checked_end_) return;
    checked_end_ = true;
    // input fed after the last frame (a script's last lines) still reaches the save
    try {
        // These events carry a frame equal to the number of frame times. A failure among them is
        // dropped, and the digest below decides.
        feed_due();
    } catch (const RunFailure&) {
    }
    if (state_digest(engine_.world()) != replay_.end_digest) {
        failed_ = true;
        verdict_ = "the replay first differs from the recording at its end, " + where(frame_) + ", after " +
                   std::to_string(replay_.waves.size()) + " matching wave ends";
        return;
    }
    verdict_ = "replay matches the recording: " + std::to_string(replay_.waves.size()) + " wave ends and the end, " +
               std::to_string(replay_.frame_times.size()) + " frames";
}

// A failing step returns at once, which keeps the verdict on the first difference. The call after
// the loop covers a replay with no frames, where step() never runs.
bool ReplayPlayback::play_to_end() {
    while (!finished())
        if (!step()) return false;
    check_end();
    return !failed_;
}

// Starts from the command line and then overrides what the recording fixes. The frame time stays
// as given, since step() passes each frame its recorded one.
EngineOptions replay_engine_options(const RunOptions& options, const Replay& replay) {
    EngineOptions engine_options = engine_options_for(options);
    engine_options.memory_store = true;  // a replay never touches the player's save
    engine_options.store_path.clear();
    engine_options.seed = replay.seed;
    engine_options.screen_size = replay.screen;
    engine_options.safe_area = replay.safe_area;
    engine_options.pixels_per_mm = replay.pixels_per_mm;
    return engine_options;
}

// options.replay must be set, as it is dereferenced without a test. Refusals while reading return
// 2 before an engine exists.
int run_replay_headless(const RunOptions& options, std::ostream& out, std::ostream& errors) {
    Replay replay;
    try {
        check_run_paths(options);  // --dump must not name the save
        check_assets_folder(options.assets);
        replay = read_replay(*options.replay, data_fingerprint(options.assets));
    } catch (const ReplayError& refused) {
        errors << "spireguard: --replay " << refused.what() << '\n';
        return 2;
    } catch (const RunFailure& failure) {
        errors << "spireguard: " << failure.what() << '\n';
        return 2;
    }
    return reporting_failures(errors, [&] {
        std::ostringstream engine_messages;
        EngineOptions engine_options = replay_engine_options(options, replay);
        engine_options.messages = &engine_messages;
        // The playback keeps references to the engine and the replay, so both are declared before
        // it and outlive it.
        Engine engine(engine_options, register_game_components);
        ReplayPlayback playback(engine, replay);
        bool matched = playback.play_to_end();
        // The dump is written for a mismatch too, which lets the differing world be inspected. If
        // writing fails, the exit code is 2 and no verdict is printed.
        if (options.dump && !write_dump(dump_world(engine.world(), engine.world().time().frame()), *options.dump))
            throw RunFailure("--dump: cannot write " + in_quotes(options.dump->string()));
        (matched ? out : errors) << (matched ? "" : "spireguard: ") << playback.verdict() << '\n';
        return matched ? 0 : 1;
    });
}

}  // namespace sg
