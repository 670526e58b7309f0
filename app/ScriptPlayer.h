#pragma once
// Plays the actions of a script into a running engine, for the headless runner and for windowed
// runs with a script.
#include <cstdint>
#include <iosfwd>
#include <string>

#include "app/Script.h"

namespace sg {

class BattleRecorder;
class Engine;
class World;

class ScriptPlayer {
public:
    explicit ScriptPlayer(Engine& engine);

    // Plays one action before the next frame, `frames_done` frames and `run_time` seconds into the
    // run. Returns false when it ends the run (quit); throws RunFailure when it finds nothing to
    // act on or cannot write a dump.
    bool play(const ScriptAction& action, std::uint64_t frames_done, double run_time);
    // The actions played from now on are recorded into the battle's replay.
    void set_recorder(BattleRecorder* recorder) { recorder_ = recorder; }

private:
    bool apply(const PressAction& press);
    bool apply(const CallAction& call);
    bool apply(const PointerAction& pointer);
    bool apply(const TouchAction& touch);
    bool apply(const KeyAction& key);
    bool apply(const StoreIntAction& store);
    bool apply(const StoreStringAction& store);
    bool apply(const StoreDeleteAction& store);
    bool apply(const SpeedAction& speed);
    bool apply(const DumpAction& dump);
    bool apply(const QuitAction&) { return false; }
    [[noreturn]] void fail(const std::string& what) const;

    Engine& engine_;
    World& world_;
    BattleRecorder* recorder_ = nullptr;
    const ScriptAction* action_ = nullptr;
    std::uint64_t frames_done_ = 0;
    double run_time_ = 0;
};

// Lines a run never reached are worth a word: a test whose last checks never ran did not pass.
void warn_unplayed(const ScriptCursor& cursor, double run_time, std::ostream& errors);

}  // namespace sg
