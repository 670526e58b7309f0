/*
 * Carries out script actions on a running engine. play() notes the action, frame count and time,
 * then dispatches to the apply() for the verb's type, between two recorder calls when a recorder
 * is set. Input verbs go to the world's input, store verbs to the engine's store, and press and
 * call look up an object first. What cannot be done ends in fail(), which throws RunFailure with
 * the script line and time taken from the noted state.
 */
#include "app/ScriptPlayer.h"

#include <ostream>

#include "app/BattleRecorder.h"
#include "app/Dump.h"
#include "app/RunSetup.h"
#include "engine/Engine.h"
#include "platform/store.h"

namespace sg {

ScriptPlayer::ScriptPlayer(Engine& engine) : engine_(engine), world_(engine.world()) {}

bool ScriptPlayer::play(const ScriptAction& action, std::uint64_t frames_done, double run_time) {
    // Set before the dispatch, because fail() and the dump read these members. The pointer refers
    // to the caller's action, so it is good only while that action lives.
    action_ = &action;
    frames_done_ = frames_done;
    run_time_ = run_time;
    if (!recorder_) return std::visit([this](const auto& what) { return apply(what); }, action.what);
    // The recorder is told before the action changes the world and again once it has been applied.
    recorder_->before_action(action);
    bool go_on = std::visit([this](const auto& what) { return apply(what); }, action.what);
    recorder_->after_action();
    return go_on;
}

bool ScriptPlayer::apply(const PressAction& press) {
    // find() serves a player's tap and so looks for shown objects, whereas a call uses find_any(),
    // which reaches hidden ones too.
    Object* object = world_.find(press.path);
    if (!object) fail("nothing shown at " + in_quotes(press.path));
    world_.tap(*object);
    return true;
}

bool ScriptPlayer::apply(const CallAction& call) {
    Object* object = world_.find_any(call.path);
    if (!object) fail("nothing at " + in_quotes(call.path));
    Component* component = nullptr;
    // Should an object carry several components of the same type name, the first in its list is
    // used.
    for (const auto& candidate : object->components())
        if (candidate->type().name == call.component) {
            component = candidate.get();
            break;
        }
    if (!component) fail(in_quotes(call.path) + " has no component " + call.component);
    const OperationInfo* operation = component->type().operation(call.operation);
    if (!operation) fail(call.component + " has no operation " + in_quotes(call.operation));
    // A script line has no place for a text argument, so such an operation is refused before
    // anything is called.
    if (operation->takes_text()) fail(call.component + "." + call.operation + " takes a text: call it from a button's binding");
    operation->call(*component);
    return true;
}

bool ScriptPlayer::apply(const PointerAction& pointer) {
    vec2 at(pointer.x, pointer.y);
    switch (pointer.phase) {
        case PointerPhase::down: world_.input().pointer_down(at); break;
        case PointerPhase::move: world_.input().pointer_move(at); break;
        case PointerPhase::up: world_.input().pointer_up(at); break;
    }
    return true;
}

bool ScriptPlayer::apply(const TouchAction& touch) {
    vec2 at(touch.x, touch.y);
    switch (touch.step) {
        // The finger id goes along with every step, which ties a move or end to its begin when
        // several fingers are down.
        case TouchStep::begin: world_.input().touch_begin(touch.id, at); break;
        case TouchStep::move: world_.input().touch_move(touch.id, at); break;
        case TouchStep::end: world_.input().touch_end(touch.id, at); break;
    }
    return true;
}

bool ScriptPlayer::apply(const KeyAction& key) {
    if (key.down) world_.input().key_down(key.key);
    else world_.input().key_up(key.key);
    return true;
}

bool ScriptPlayer::apply(const StoreIntAction& store) {
    engine_.store().set_int(store.key, store.value);
    return true;
}

bool ScriptPlayer::apply(const StoreStringAction& store) {
    engine_.store().set_string(store.key, store.value);
    return true;
}

bool ScriptPlayer::apply(const StoreDeleteAction& store) {
    engine_.store().delete_key(store.key);
    return true;
}

bool ScriptPlayer::apply(const SpeedAction& speed) {
    // The factor has been checked by the parser to be 0 or more; 0 pauses the game clock, while
    // run time goes on.
    world_.time().set_speed(speed.factor);
    return true;
}

bool ScriptPlayer::apply(const DumpAction& dump) {
    // The dump is labelled with the frame count given to play(), the frames completed before this
    // action.
    if (!write_dump(dump_world(world_, frames_done_), dump.file)) fail("cannot write the dump to " + in_quotes(dump.file));
    return true;
}

void ScriptPlayer::fail(const std::string& what) const {
    throw RunFailure("--script: line " + std::to_string(action_->line) + ": " + what + " at " + seconds_text(run_time_));
}

// Names only the first action left and counts the others: with three left it prints that line "and
// 2 more after it". Nothing is printed when all were handed out.
void warn_unplayed(const ScriptCursor& cursor, double run_time, std::ostream& errors) {
    auto rest = cursor.rest();
    if (rest.empty()) return;
    errors << "spireguard: --script: line " << rest.front().line << " (" << seconds_text(rest.front().time) << ")";
    if (rest.size() > 1) errors << " and " << rest.size() - 1 << " more after it";
    errors << " not played: the run ended at " << seconds_text(run_time) << '\n';
}

}  // namespace sg
