#pragma once
// Scripts for headless runs (`spireguard --headless --script FILE`).
//
// One action per line: its run time in seconds (a number, 0 or more), a verb, the verb's
// arguments. Run time counts frames times the frame time from the start of the run, so a script
// keeps going while the game is paused. An action is played just before the first frame that
// starts at its time or later (half a frame early still counts), in file order; the times of the
// lines must not go down.
//
//   # a comment: from a '#' at the start of a line or after a space, to the end of the line
//   0.5  press Canvas/StartBut          a player's tap on a shown object (the path may hold spaces)
//   1    call Place/yol (184) Kule.Build run an operation now; the last word is Component.Operation,
//                                       the object may be hidden
//   1    pointer down 640 360           pointer down|move|up X Y, screen pixels from bottom-left
//   1    touch 0 begin 640 360          touch ID begin|move|end X Y
//   1    key down W                     key down|up W|A|S|D|R (any case)
//   2    store int WaweNumber 7         write the save: store int KEY NUMBER,
//   2    store string Name Kira Lee       store string KEY TEXT (the rest of the line, may be empty),
//   2    store delete Name                store delete KEY
//   2    speed 0                        the game speed factor (0 pauses the game clock)
//   3    dump after-wave.json           write the world as JSON (see Dump.h), relative to the
//                                       working directory
//   4    quit                           end the run here, before this frame
//
// A script is read whole before the first frame: a line that does not parse stops the run
// before it starts.
#include <cstddef>
#include <cstdint>
#include <istream>
#include <span>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/input.h"

namespace sg {

enum class PointerPhase : std::uint8_t { down, move, up };
enum class TouchStep : std::uint8_t { begin, move, end };

struct PressAction {
    std::string path;
    bool operator==(const PressAction&) const = default;
};
struct CallAction {
    std::string path;
    std::string component;
    std::string operation;
    bool operator==(const CallAction&) const = default;
};
struct PointerAction {
    PointerPhase phase;
    float x, y;
    bool operator==(const PointerAction&) const = default;
};
struct TouchAction {
    int id;
    TouchStep step;
    float x, y;
    bool operator==(const TouchAction&) const = default;
};
struct KeyAction {
    bool down;
    Key key;
    bool operator==(const KeyAction&) const = default;
};
struct StoreIntAction {
    std::string key;
    std::int32_t value;
    bool operator==(const StoreIntAction&) const = default;
};
struct StoreStringAction {
    std::string key;
    std::string value;
    bool operator==(const StoreStringAction&) const = default;
};
struct StoreDeleteAction {
    std::string key;
    bool operator==(const StoreDeleteAction&) const = default;
};
struct SpeedAction {
    float factor;
    bool operator==(const SpeedAction&) const = default;
};
struct DumpAction {
    std::string file;
    bool operator==(const DumpAction&) const = default;
};
struct QuitAction {
    bool operator==(const QuitAction&) const = default;
};

using ScriptVerb = std::variant<PressAction, CallAction, PointerAction, TouchAction, KeyAction, StoreIntAction,
                                StoreStringAction, StoreDeleteAction, SpeedAction, DumpAction, QuitAction>;

struct ScriptAction {
    int line = 0;  // 1-based, for messages
    double time = 0;
    ScriptVerb what;
};

struct Script {
    std::vector<ScriptAction> actions;  // in file order, times never going down
};

// A line that does not parse. what() reads "line 4: unknown verb \"presss\"".
class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const std::string& reason);
    int line() const { return line_; }
    const std::string& reason() const { return reason_; }

private:
    int line_;
    std::string reason_;
};

// Throws ScriptError at the first bad line.
Script parse_script(std::istream& in);
Script parse_script(const std::string& text);

// Hands out the actions of a script as the frames go by.
class ScriptCursor {
public:
    explicit ScriptCursor(const Script& script) : actions_(script.actions) {}
    // The actions not yet handed out that are due before the frame starting after `frames_done`
    // frames of `frame_time` seconds, in file order.
    std::span<const ScriptAction> take_due(std::uint64_t frames_done, double frame_time);
    // The same by a run clock that is not a count of fixed frames (a window's real time): the
    // actions due before a frame starting at `run_time` and lasting about `frame_time`.
    std::span<const ScriptAction> take_due_at(double run_time, double frame_time);
    bool finished() const { return next_ == actions_.size(); }
    // The actions never handed out (a run cut short).
    std::span<const ScriptAction> rest() const { return std::span(actions_).subspan(next_); }

private:
    const std::vector<ScriptAction>& actions_;
    std::size_t next_ = 0;
};

}  // namespace sg
