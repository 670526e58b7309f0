/*
 * Turns the text of a script into a list of timed actions and later hands them out as frames pass.
 * Each line loses its comment, gives up its time and verb, and the rest goes to a LineParser that
 * consumes it word by word. Parsing works on views into the current line, while the finished
 * actions own their strings. The first bad line throws ScriptError, so a caller gets either the
 * whole script or none of it. The cursor relies on the rising times that the parser enforces.
 */
#include "app/Script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <sstream>
#include <string_view>

namespace sg {

// The base class holds the full message; line and bare reason are kept apart for callers that word
// their own.
ScriptError::ScriptError(int line, const std::string& reason)
    : std::runtime_error("line " + std::to_string(line) + ": " + reason), line_(line), reason_(reason) {}

namespace {

// No '\n' here, since getline has removed it; '\r' covers files with Windows line endings.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Returns a view into the same characters, empty when there is nothing but space.
std::string_view trim(std::string_view text) {
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    return text;
}

// A '#' inside a word ("Enemy#3") is part of it; only one opening a word starts a comment.
std::string_view strip_comment(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || is_space(line[i - 1]))) return line.substr(0, i);
    return line;
}

// Splits off the first word of `rest` (which starts trimmed) and leaves `rest` trimmed.
std::string_view take_word(std::string_view& rest) {
    // From "press  Canvas/A" it returns "press" and leaves "Canvas/A". An empty rest gives an
    // empty word.
    std::size_t end = 0;
    while (end < rest.size() && !is_space(rest[end])) ++end;
    std::string_view word = rest.substr(0, end);
    rest = trim(rest.substr(end));
    return word;
}

std::string in_quotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Converts the whole word or nothing: "12x", a leading '+' and values out of range give nullopt.
// from_chars ignores the locale, so the decimal sign is a point everywhere.
template <class T>
std::optional<T> to_number(std::string_view word) {
    T value{};
    const char* end = word.data() + word.size();
    auto [stop, error] = std::from_chars(word.data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    // from_chars accepts "inf" and "nan"; letting NaN through would defeat the later checks,
    // because every ordering comparison with it is false.
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// Parses the arguments of one line. rest_ is the part not yet consumed and stays trimmed, so an
// empty rest_ means no more words. The views point into the caller's line, so the parser must not
// outlive it.
class LineParser {
public:
    LineParser(int line, std::string_view verb, std::string_view rest) : line_(line), verb_(verb), rest_(rest) {}

    // Verbs with a fixed number of arguments end in done(), while those that take the rest of the
    // line have nothing left over to refuse. The last fail() never returns, which is why no value
    // follows it.
    ScriptVerb parse() {
        if (verb_ == "press") return PressAction{path_to_end("press needs the path of an object")};
        if (verb_ == "call") return call();
        if (verb_ == "pointer") return pointer();
        if (verb_ == "touch") return touch();
        if (verb_ == "key") return key();
        if (verb_ == "store") return store();
        if (verb_ == "speed") {
            std::string_view text = word("speed needs a factor (0 or more)");
            auto factor = to_number<float>(text);
            if (!factor || *factor < 0) fail("speed: expected a factor of 0 or more, got " + in_quotes(text));
            done();
            return SpeedAction{*factor};
        }
        if (verb_ == "dump") return DumpAction{path_to_end("dump needs a file name")};
        if (verb_ == "quit") {
            done();
            return QuitAction{};
        }
        fail("unknown verb " + in_quotes(verb_));
    }

private:
    // Splits at the last space because object paths may contain spaces: "Place/yol (184)
    // Kule.Build" gives the path "Place/yol (184)", the component "Kule" and the operation
    // "Build".
    ScriptVerb call() {
        std::size_t last_space = rest_.find_last_of(" \t");
        if (rest_.empty() || last_space == std::string_view::npos)
            fail("call needs an object path, then Component.Operation");
        std::string_view target = rest_.substr(last_space + 1);
        std::string_view path = trim(rest_.substr(0, last_space));
        std::size_t dot = target.find('.');
        // Exactly one dot with text on both sides is required, so "Kule", ".Build", "Kule." and
        // "A.B.C" are all refused.
        if (dot == std::string_view::npos || dot == 0 || dot + 1 == target.size() ||
            target.find('.', dot + 1) != std::string_view::npos)
            fail("call: expected Component.Operation as the last word, got " + in_quotes(target));
        return CallAction{std::string(path), std::string(target.substr(0, dot)), std::string(target.substr(dot + 1))};
    }

    ScriptVerb pointer() {
        std::string_view phase = word("pointer needs down, move or up");
        PointerAction action{};
        if (phase == "down") action.phase = PointerPhase::down;
        else if (phase == "move") action.phase = PointerPhase::move;
        else if (phase == "up") action.phase = PointerPhase::up;
        else fail("pointer: expected down, move or up, got " + in_quotes(phase));
        // Each number() consumes a word, so X has to be read before Y, in separate statements.
        action.x = number<float>("pointer " + std::string(phase) + " needs X Y");
        action.y = number<float>("pointer " + std::string(phase) + " needs X Y");
        done();
        return action;
    }

    ScriptVerb touch() {
        TouchAction action{};
        // Any value that fits an int is taken as the id, negative ones included.
        action.id = number<int>("touch needs a finger id (a whole number), then begin, move or end");
        std::string_view step = word("touch needs begin, move or end after the finger id");
        if (step == "begin") action.step = TouchStep::begin;
        else if (step == "move") action.step = TouchStep::move;
        else if (step == "end") action.step = TouchStep::end;
        else fail("touch: expected begin, move or end, got " + in_quotes(step));
        action.x = number<float>("touch " + std::string(step) + " needs X Y");
        action.y = number<float>("touch " + std::string(step) + " needs X Y");
        done();
        return action;
    }

    ScriptVerb key() {
        std::string_view direction = word("key needs down or up");
        KeyAction action{};
        if (direction == "down") action.down = true;
        else if (direction == "up") action.down = false;
        else fail("key: expected down or up, got " + in_quotes(direction));
        std::string_view name = word("key " + std::string(direction) + " needs a key: W, A, S, D or R");
        // The letters are stored in upper case and the typed one is raised to match, so "w" finds
        // W. The cast to unsigned char is needed because toupper is undefined for negative values.
        static constexpr std::pair<char, Key> keys[] = {
            {'W', Key::W}, {'A', Key::A}, {'S', Key::S}, {'D', Key::D}, {'R', Key::R}};
        bool known = false;
        if (name.size() == 1)
            for (auto [letter, key] : keys)
                if (std::toupper(static_cast<unsigned char>(name[0])) == letter) {
                    action.key = key;
                    known = true;
                }
        if (!known) fail("key: expected W, A, S, D or R, got " + in_quotes(name));
        done();
        return action;
    }

    // The kind is checked before the key is read, so a misspelled kind is reported as such and not
    // as a missing key. The key is a single word and cannot hold spaces.
    ScriptVerb store() {
        std::string_view kind = word("store needs int, string or delete");
        if (kind != "int" && kind != "string" && kind != "delete")
            fail("store: expected int, string or delete, got " + in_quotes(kind));
        std::string key(word("store " + std::string(kind) + " needs a key"));
        if (kind == "delete") {
            done();
            return StoreDeleteAction{key};
        }
        // Takes the rest as it is, inner spaces included, and accepts an empty text. "Name Kira
        // Lee" stores "Kira Lee" under "Name".
        if (kind == "string") return StoreStringAction{key, std::string(rest_)};
        std::string_view value = word("store int " + key + " needs a value");
        // 2147483647 is the largest value accepted; one more is refused instead of wrapping
        // around.
        auto number = to_number<std::int32_t>(value);
        if (!number) fail("store int: expected a whole number that fits 32 bits, got " + in_quotes(value));
        done();
        return StoreIntAction{key, *number};
    }

    std::string path_to_end(const std::string& missing) {
        if (rest_.empty()) fail(missing);
        return std::string(rest_);
    }

    // Consumes the next word, or fails with the caller's message when the line has run out.
    std::string_view word(const std::string& missing) {
        if (rest_.empty()) fail(missing);
        return take_word(rest_);
    }

    template <class T>
    T number(const std::string& missing) {
        std::string_view text = word(missing);
        auto value = to_number<T>(text);
        if (!value) fail(std::string(verb_) + ": expected a number, got " + in_quotes(text));
        return *value;
    }

    // Refuses leftovers, so "quit now" is an error instead of a quit with a silently ignored word.
    void done() {
        if (!rest_.empty()) fail(std::string(verb_) + ": unexpected " + in_quotes(rest_) + " at the end");
    }

    [[noreturn]] void fail(const std::string& reason) const { throw ScriptError(line_, reason); }

    int line_;
    std::string_view verb_;
    std::string_view rest_;
};

}  // namespace

Script parse_script(std::istream& in) {
    Script script;
    std::string text;
    int line = 0;
    // Holds the time as it was written, for the message. It is a copy because the next getline
    // overwrites the text the views point into.
    std::string previous_time;
    while (std::getline(in, text)) {
        ++line;
        // Blank and comment lines are skipped but already counted, so messages match the line
        // numbers an editor shows.
        std::string_view rest = trim(strip_comment(text));
        if (rest.empty()) continue;
        std::string_view time_word = take_word(rest);
        auto time = to_number<double>(time_word);
        if (!time) throw ScriptError(line, "expected a time in seconds at the start, got " + in_quotes(time_word));
        if (*time < 0) throw ScriptError(line, "the time must be 0 or more, got " + in_quotes(time_word));
        // Equal times pass, and such actions keep their file order.
        if (!script.actions.empty() && *time < script.actions.back().time)
            throw ScriptError(line, "time " + std::string(time_word) + " comes before the previous line's " +
                                        previous_time + " (lines must be in time order)");
        if (rest.empty()) throw ScriptError(line, "a verb must follow the time");
        std::string_view verb = take_word(rest);
        // The parser's views into the line are used up within this statement, before the buffer
        // changes.
        script.actions.push_back({line, *time, LineParser(line, verb, rest).parse()});
        previous_time = time_word;
    }
    return script;
}

Script parse_script(const std::string& text) {
    std::istringstream in(text);
    return parse_script(in);
}

// Multiplies the count instead of adding up frame times, so rounding errors do not build up over a
// long run.
std::span<const ScriptAction> ScriptCursor::take_due(std::uint64_t frames_done, double frame_time) {
    return take_due_at(static_cast<double>(frames_done) * frame_time, frame_time);
}

// At 1/60 s a frame, frame 5 starts at 0.083 and reaches to 0.092, so an action at 0.1 waits for
// frame 6. Several actions, or none, may be due at once, and each is handed out a single time.
std::span<const ScriptAction> ScriptCursor::take_due_at(double frame_start, double frame_time) {
    // Half a frame of slack, so 0.1 s at 1/60 s frames falls on frame 6 and not on frame 7 for a
    // rounding error.
    std::size_t first = next_;
    while (next_ < actions_.size() && actions_[next_].time <= frame_start + frame_time / 2) ++next_;
    // The span points into the script's own list, so the script must outlive the cursor and stay
    // unchanged.
    return std::span(actions_).subspan(first, next_ - first);
}

}  // namespace sg
