#include <chrono>
#include "desktop/WindowedRunner.h"

#include <SDL.h>

#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <thread>

#include "app/BattleRecorder.h"
#include "app/Dump.h"
#include "app/FixedStepRun.h"
#include "app/ReplayPlayback.h"
#include "app/ReportingFailures.h"
#include "app/RunSetup.h"
#include "app/ScriptPlayer.h"
#include "desktop/DesktopApplication.h"
#include "desktop/DisplayChoice.h"
#include "desktop/FramePacer.h"
#include "desktop/GameStart.h"
#include "render/GlRenderer.h"
#include "desktop/SdlInputMapper.h"
#include "desktop/SdlAudio.h"
#include "desktop/Window.h"
#include "engine/Engine.h"
#include "engine/SceneFile.h"
#include "game_registry.h"

namespace sg {

namespace {

using namespace desktop;
using namespace render;

bool is_fullscreen_key(const SDL_KeyboardEvent& key) {
    if (key.repeat) return false;
    if (key.keysym.scancode == SDL_SCANCODE_F11) return true;
    const bool enter = key.keysym.scancode == SDL_SCANCODE_RETURN || key.keysym.scancode == SDL_SCANCODE_KP_ENTER;
    return enter && (key.keysym.mod & KMOD_ALT);
}

class WindowedRun {
public:
    WindowedRun(const RunOptions& options, std::ostream& errors, Engine& engine, DesktopApplication& application,
                Window& window, GlRenderer& renderer, BattleRecorder* recorder)
        : options_(options),
          errors_(errors),
          engine_(engine),
          world_(engine.world()),
          application_(application),
          window_(window),
          renderer_(renderer),
          recorder_(recorder) {}

    // The screenshot run: fixed frames, each drawn into a picture of its own, the last one saved.
    void screenshot(const Script& script) {
        const WindowSize size = window_.size();
        OffscreenTarget target(size.pixel_width, size.pixel_height);
        const vec2 screen(static_cast<float>(size.pixel_width), static_cast<float>(size.pixel_height));
        auto draw = [&] {
            target.bind();
            renderer_.render(world_, screen, std::nullopt);
            target.show_in_window(size.pixel_width, size.pixel_height);
            window_.swap();
        };
        draw();  // the state the run starts from, should it stop before its first frame
        run_fixed_frames(
            engine_, options_, script, errors_,
            [&] {
            // the player's own input stays out: the picture shows what the script made, no more
            SDL_Event event;
            bool open = true;
            while (SDL_PollEvent(&event))
                if (event.type == SDL_QUIT) open = false;
            draw();
            return open && !application_.quit_asked();
            },
            recorder_);
        if (!write_png(*options_.screenshot, target.width(), target.height(), target.read_rgb()))
            throw RunFailure("--screenshot: cannot write " + in_quotes(options_.screenshot->string()));
    }

    // The player's run: real time, until the window closes, the game quits or the length is up.
    void play(const Script& script) {
        ScriptCursor cursor(script);
        ScriptPlayer player(engine_);
        player.set_recorder(recorder_);
        FramePacer pacer;
        WindowSize size = window_.size();
        mapper_.set_window_size(size);
        std::uint64_t frames_done = 0;
        bool script_quit = false;
        IdleWatch idle;
        for (;;) {
            if (!take_events(size)) break;
            // a run of so many frames draws every one of them, so it never rests
            if (!options_.frames && idle.resting(world_, last_input_, script.actions.empty() || cursor.finished())) {
                // nothing moves and nobody touches anything: wake four times a second (or at once on
                // input) and redraw seldom, so a paused battle or a still menu costs next to nothing
                if (SDL_WaitEventTimeout(nullptr, IdleWatch::kRestingWaitMs) == 1) continue;
                pacer.restart();
                const float resting_delta = static_cast<float>(IdleWatch::kRestingWaitMs) / 1000.0f;
                mapper_.before_frame(world_.input(), resting_delta);
                engine_.frame(resting_delta);
                ++frames_done;
                if (recorder_) recorder_->after_frame();
                if (world_.quit_requested() || application_.quit_asked()) break;
                if (options_.seconds && engine_.run_time() >= *options_.seconds) break;
                if (idle.redraw_due(world_)) {
                    const vec2 screen(static_cast<float>(size.pixel_width), static_cast<float>(size.pixel_height));
                    renderer_.render(world_, screen, mapper_.hover());
                    window_.swap();
                }
                continue;
            }
            if (window_.out_of_sight()) {
                // minimised or hidden: no frames, the loop sleeps in SDL_WaitEvent until it is back
                SDL_Event event;
                if (SDL_WaitEvent(&event) && !handle(event, size)) break;
                pacer.restart();
                continue;
            }
            const float delta = pacer.begin_frame();
            bool go_on = true;
            for (const ScriptAction& action : cursor.take_due_at(engine_.run_time(), delta))
                if (!player.play(action, frames_done, engine_.run_time())) {
                    go_on = false;
                    script_quit = true;
                    break;
                }
            if (!go_on) break;
            mapper_.before_frame(world_.input(), delta);
            engine_.frame(delta);
            ++frames_done;
            if (recorder_) recorder_->after_frame();
            if (world_.quit_requested() || application_.quit_asked()) break;
            const vec2 screen(static_cast<float>(size.pixel_width), static_cast<float>(size.pixel_height));
            renderer_.render(world_, screen, mapper_.hover());
            window_.swap();
            // the last frame of a run of fixed length is drawn too: N frames run, N frames shown
            if (options_.frames && frames_done >= *options_.frames) break;
            if (options_.seconds && engine_.run_time() >= *options_.seconds) break;
            pacer.end_frame();
        }
        if (!script_quit) warn_unplayed(cursor, engine_.run_time(), errors_);
        if (options_.dump && !write_dump(dump_world(world_, frames_done), *options_.dump))
            throw RunFailure("--dump: cannot write " + in_quotes(options_.dump->string()));
    }

private:
    // Every waiting event; false when the window was closed.
    bool take_events(WindowSize& size) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (!handle(event, size)) return false;
        return true;
    }

    bool handle(const SDL_Event& event, WindowSize& size) {
        switch (event.type) {
            case SDL_QUIT: return false;
            case SDL_KEYDOWN:
                if (is_fullscreen_key(event.key)) {
                    window_.toggle_fullscreen();
                    return true;
                }
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED) {
                    size = window_.size();
                    mapper_.set_window_size(size);
                    if (size.pixel_width > 0 && size.pixel_height > 0) {
                        const vec2 screen(static_cast<float>(size.pixel_width), static_cast<float>(size.pixel_height));
                        world_.set_screen_size(screen);
                        if (recorder_) recorder_->screen_resized(screen);
                    }
                }
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) return false;
                break;
            default: break;
        }
        mapper_.feed(event, world_.input());
        last_input_ = std::chrono::steady_clock::now();
        return true;
    }

    // When the game may rest: paused (speed 0) or in the main menu, with no input for a second and
    // no script still to play. Any event ends the rest at once.
    class IdleWatch {
    public:
        static constexpr int kRestingWaitMs = 250;
        bool resting(World& world, std::chrono::steady_clock::time_point last_input, bool script_done) {
            const bool still = world.time().speed() == 0 || world.active_scene() == 0;
            const auto quiet = std::chrono::steady_clock::now() - last_input;
            resting_ = still && script_done && quiet > std::chrono::seconds(1);
            if (!resting_) resting_frames_ = 0;
            return resting_;
        }
        // The menu redraws on every resting frame (its reset text comes and goes); a paused battle
        // is a still picture, drawn again once a second in case a label changed.
        bool redraw_due(World& world) {
            ++resting_frames_;
            return world.active_scene() == 0 || resting_frames_ % 4 == 1;
        }

    private:
        bool resting_ = false;
        int resting_frames_ = 0;
    };
    std::chrono::steady_clock::time_point last_input_ = std::chrono::steady_clock::now();

    const RunOptions& options_;
    std::ostream& errors_;
    Engine& engine_;
    World& world_;
    DesktopApplication& application_;
    Window& window_;
    GlRenderer& renderer_;
    BattleRecorder* recorder_;
    SdlInputMapper mapper_;
};

int run(const RunOptions& options, std::ostream& errors) {
    Script script;
    check_run_paths(options);
    if (options.script) script = load_script(*options.script);
    check_script_outputs(options, script);
    check_assets_folder(options.assets);
    const bool screenshot = options.screenshot.has_value();
    const VideoChoice video = prepare_video_driver(screenshot);
    if (video == VideoChoice::none)
        throw RunFailure(
            "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set); run with --headless, "
            "or give --screenshot FILE to draw offscreen");

    DesktopApplication application;
    EngineOptions engine_options = engine_options_for(options);
    engine_options.application = &application;
    // a screenshot run keeps the silent backend: its clips' timing then follows the fixed frames,
    // and the picture is the one a headless run with the same script would reach
    std::unique_ptr<SdlAudio> audio;
    if (!screenshot) {
        audio = std::make_unique<SdlAudio>(errors);
        engine_options.audio = audio.get();
    }
    // the scenes are checked while the window opens unseen: a broken file is one line and no flash
    GameStart start = start_game(engine_options, register_game_components,
                                 {"Spireguard", options.width, options.height, !screenshot}, errors);
    Engine& engine = *start.engine;
    Window& window = *start.window;
    GlRenderer& renderer = *start.renderer;
    const WindowSize size = window.size();
    engine.world().set_screen_size(vec2(static_cast<float>(size.pixel_width), static_cast<float>(size.pixel_height)));
    engine.start(options.scene);
    std::unique_ptr<BattleRecorder> recorder = recorder_for(engine, options, errors);
    recorder->after_start();

    WindowedRun run(options, errors, engine, application, window, renderer, recorder.get());
    if (screenshot) run.screenshot(script);
    else run.play(script);
    recorder->finish();
    return 0;
}

// A replay in a window: the recorded frames at their recorded pace, drawn as they go; the window
// closes at the end (or when the player closes it) and the verdict is told as with --headless.
int replay(const RunOptions& options, std::ostream& out, std::ostream& errors) {
    check_assets_folder(options.assets);
    Replay recorded;
    try {
        recorded = read_replay(*options.replay, data_fingerprint(options.assets));
    } catch (const ReplayError& refused) {
        errors << "spireguard: --replay " << refused.what() << '\n';
        return 2;
    }
    const VideoChoice video = prepare_video_driver(false);
    if (video == VideoChoice::none)
        throw RunFailure("no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set); run with --headless");
    DesktopApplication application;
    std::ostringstream engine_messages;
    EngineOptions engine_options = replay_engine_options(options, recorded);
    engine_options.application = &application;
    engine_options.messages = &engine_messages;
    const int width = static_cast<int>(recorded.screen.x), height = static_cast<int>(recorded.screen.y);
    // the replay paces itself: no vsync
    GameStart start = start_game(engine_options, register_game_components, {"Spireguard replay", width, height, false}, errors);
    Engine& engine = *start.engine;
    Window& window = *start.window;
    GlRenderer& renderer = *start.renderer;
    ReplayPlayback playback(engine, recorded);
    auto next = std::chrono::steady_clock::now();
    bool open = true;
    while (open && !playback.finished()) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT ||
                (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
                open = false;
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(playback.next_frame_time()));
        if (!playback.step()) break;
        renderer.render(engine.world(), engine.world().size(), std::nullopt);
        window.swap();
        std::this_thread::sleep_until(next);
    }
    if (!open) {
        out << "replay stopped at frame " << playback.frames_played() << " of " << recorded.frame_times.size() << '\n';
        return 0;
    }
    const bool matched = !playback.failed();
    (matched ? out : errors) << (matched ? "" : "spireguard: ") << playback.verdict() << '\n';
    return matched ? 0 : 1;
}

}  // namespace

int run_windowed_replay(const RunOptions& options, std::ostream& out, std::ostream& errors) {
    return reporting_failures<WindowError, GlError>(errors, [&] { return replay(options, out, errors); });
}

int run_windowed(const RunOptions& options, std::ostream& errors) {
    return reporting_failures<WindowError, GlError>(errors, [&] { return run(options, errors); });
}

}  // namespace sg
