#include "app/HeadlessRunner.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "app/Dump.h"
#include "app/Script.h"
#include "engine/Engine.h"
#include "engine/SceneFile.h"
#include "game_registry.h"
#include "platform/store.h"

namespace sg {

namespace {

// Ends the run with exit code 2; the message names the flag or the script line at fault.
struct RunFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string in_quotes(const std::string& text) { return "\"" + text + "\""; }

std::string seconds_text(double seconds) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

Script load_script(const std::filesystem::path& file) {
    std::error_code error;
    std::ifstream in(file);
    if (!std::filesystem::is_regular_file(file, error) || !in)
        throw RunFailure("--script: cannot read " + in_quotes(file.string()));
    try {
        return parse_script(in);
    } catch (const ScriptError& bad_line) {
        throw RunFailure("--script: " + std::string(bad_line.what()));
    }
}

class ScriptPlayer {
public:
    ScriptPlayer(Engine& engine, double frame_time) : engine_(engine), world_(engine.world()), frame_time_(frame_time) {}

    // Plays one action before frame `frames_done`; false when it ends the run.
    bool play(const ScriptAction& action, std::uint64_t frames_done) {
        action_ = &action;
        frames_done_ = frames_done;
        return std::visit([this](const auto& what) { return apply(what); }, action.what);
    }

private:
    bool apply(const PressAction& press) {
        Object* object = world_.find(press.path);
        if (!object) fail("nothing shown at " + in_quotes(press.path));
        world_.tap(*object);
        return true;
    }
    bool apply(const CallAction& call) {
        Object* object = world_.find_any(call.path);
        if (!object) fail("nothing at " + in_quotes(call.path));
        Component* component = nullptr;
        for (const auto& candidate : object->components())
            if (candidate->type().name == call.component) {
                component = candidate.get();
                break;
            }
        if (!component) fail(in_quotes(call.path) + " has no component " + call.component);
        const OperationInfo* operation = component->type().operation(call.operation);
        if (!operation) fail(call.component + " has no operation " + in_quotes(call.operation));
        operation->call(*component);
        return true;
    }
    bool apply(const PointerAction& pointer) {
        vec2 at(pointer.x, pointer.y);
        switch (pointer.phase) {
            case PointerPhase::down: world_.input().pointer_down(at); break;
            case PointerPhase::move: world_.input().pointer_move(at); break;
            case PointerPhase::up: world_.input().pointer_up(at); break;
        }
        return true;
    }
    bool apply(const TouchAction& touch) {
        vec2 at(touch.x, touch.y);
        switch (touch.step) {
            case TouchStep::begin: world_.input().touch_begin(touch.id, at); break;
            case TouchStep::move: world_.input().touch_move(touch.id, at); break;
            case TouchStep::end: world_.input().touch_end(touch.id, at); break;
        }
        return true;
    }
    bool apply(const KeyAction& key) {
        if (key.down) world_.input().key_down(key.key);
        else world_.input().key_up(key.key);
        return true;
    }
    bool apply(const StoreIntAction& store) {
        engine_.store().set_int(store.key, store.value);
        return true;
    }
    bool apply(const StoreStringAction& store) {
        engine_.store().set_string(store.key, store.value);
        return true;
    }
    bool apply(const StoreDeleteAction& store) {
        engine_.store().delete_key(store.key);
        return true;
    }
    bool apply(const SpeedAction& speed) {
        world_.time().set_speed(speed.factor);
        return true;
    }
    bool apply(const DumpAction& dump) {
        if (!write_dump(dump_world(world_, frames_done_), dump.file)) fail("cannot write the dump to " + in_quotes(dump.file));
        return true;
    }
    bool apply(const QuitAction&) { return false; }

    [[noreturn]] void fail(const std::string& what) const {
        throw RunFailure("--script: line " + std::to_string(action_->line) + ": " + what + " at " +
                         seconds_text(static_cast<double>(frames_done_) * frame_time_));
    }

    Engine& engine_;
    World& world_;
    double frame_time_;
    const ScriptAction* action_ = nullptr;
    std::uint64_t frames_done_ = 0;
};

// Lines a run never reached are worth a word: a test whose last checks never ran did not pass.
void warn_unplayed(const ScriptCursor& cursor, double run_time, std::ostream& errors) {
    auto rest = cursor.rest();
    if (rest.empty()) return;
    errors << "spireguard: --script: line " << rest.front().line << " (" << seconds_text(rest.front().time) << ")";
    if (rest.size() > 1) errors << " and " << rest.size() - 1 << " more after it";
    errors << " not played: the run ended at " << seconds_text(run_time) << '\n';
}

int run(const RunOptions& options, std::ostream& errors) {
    Script script;
    if (options.script) script = load_script(*options.script);
    std::error_code error;
    if (!std::filesystem::is_directory(options.assets, error))
        throw RunFailure("--assets: no such directory " + in_quotes(options.assets.string()));

    EngineOptions engine_options;
    engine_options.assets = options.assets;
    engine_options.store_path = options.store;
    engine_options.memory_store = options.memory_store;
    engine_options.seed = options.seed;
    engine_options.screen_size = vec2(static_cast<float>(options.width), static_cast<float>(options.height));
    engine_options.frame_time = options.frame_time;
    Engine engine(engine_options, register_game_components);
    engine.start(options.scene);
    World& world = engine.world();

    const double frame_time = options.frame_time;
    std::optional<std::uint64_t> limit = options.frames;
    if (options.seconds) limit = static_cast<std::uint64_t>(std::llround(*options.seconds / frame_time));
    if (!limit && script.actions.empty()) limit = 1;

    ScriptCursor cursor(script);
    ScriptPlayer player(engine, frame_time);
    std::uint64_t frames_done = 0;
    bool quit = false;
    while (!limit || frames_done < *limit) {
        for (const ScriptAction& action : cursor.take_due(frames_done, frame_time))
            if (!player.play(action, frames_done)) {
                quit = true;
                break;
            }
        if (quit) break;
        engine.frame();
        ++frames_done;
        if (world.quit_requested()) break;
        // without a length, the run goes on for the frame after the last line, so a tap there lands
        if (!limit && cursor.finished()) break;
    }
    // lines due at the very end of a run of fixed length (a dump at the last moment) still play
    if (!quit && limit && frames_done == *limit && !world.quit_requested())
        for (const ScriptAction& action : cursor.take_due(frames_done, frame_time))
            if (!player.play(action, frames_done)) {
                quit = true;
                break;
            }
    if (!quit) warn_unplayed(cursor, static_cast<double>(frames_done) * frame_time, errors);

    if (options.dump && !write_dump(dump_world(world, frames_done), *options.dump))
        throw RunFailure("--dump: cannot write " + in_quotes(options.dump->string()));
    return 0;
}

}  // namespace

int run_headless(const RunOptions& options, std::ostream& errors) {
    try {
        return run(options, errors);
    } catch (const RunFailure& failure) {
        errors << "spireguard: " << failure.what() << '\n';
    } catch (const SceneError& broken) {
        errors << "spireguard: " << broken.what() << '\n';
    }
    return 2;
}

}  // namespace sg
