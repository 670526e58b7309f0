/*
 * Checks how script text becomes timed actions and how those actions are handed out frame by
 * frame. parse_script gives each action its source line, its time and a verb held in a variant, or
 * throws a ScriptError that names the line and the reason. The cursor tests parse small scripts
 * first, then ask a ScriptCursor for what is due at rising frame numbers. They tell the actions
 * apart by line number, since the verbs there are mostly the same.
 */
#include "app/Script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sg {

// Readable failures for the table below.
void PrintTo(const ScriptVerb& verb, std::ostream* out) {
    *out << "verb #" << verb.index();
    // GoogleTest finds this printer by argument-dependent lookup through the verb types, so it has
    // to stay in namespace sg and outside the unnamed namespace below. Verbs without a branch here
    // print only their index in the variant.
    if (const auto* press = std::get_if<PressAction>(&verb)) *out << " press \"" << press->path << "\"";
    if (const auto* call = std::get_if<CallAction>(&verb))
        *out << " call \"" << call->path << "\" " << call->component << "." << call->operation;
    // The quotes make an empty value or a stray space visible in a failure message.
    if (const auto* text = std::get_if<StoreStringAction>(&verb)) *out << " \"" << text->key << "\"=\"" << text->value << "\"";
    if (const auto* dump = std::get_if<DumpAction>(&verb)) *out << " dump \"" << dump->file << "\"";
}

}  // namespace sg

namespace {

using namespace sg;

// The expected verb is compared as a whole variant, so both the kind of verb and its fields have
// to match.
struct GoodLine {
    const char* text;
    double time;
    ScriptVerb expected;
};

TEST(ScriptParsing, ReadsEveryVerb) {
    // Object paths may hold spaces, so call takes its last word as Component.Operation and the
    // rest as the path: "Place/yol (184)  Kule.Build" gives "Place/yol (184)", "Kule" and "Build".
    // A '#' starts a comment only at the start of a word. A stored string keeps its inner double
    // space, and a missing one is stored as empty. Key letters are accepted in either case, and
    // 2147483647 is the largest int that fits.
    const std::vector<GoodLine> lines = {
        {"0 press Canvas/StartBut", 0, PressAction{"Canvas/StartBut"}},
        {"1.5 press Place/yol (184)", 1.5, PressAction{"Place/yol (184)"}},
        {"2 press Enemy#3   # a '#' inside a word is part of the name", 2, PressAction{"Enemy#3"}},
        {"\t3\tcall Place/yol (184)  Kule.Build ", 3, CallAction{"Place/yol (184)", "Kule", "Build"}},
        {"0 call GameManager GameManager.PauseButton", 0, CallAction{"GameManager", "GameManager", "PauseButton"}},
        {"0 pointer down 640 360", 0, PointerAction{PointerPhase::down, 640, 360}},
        {"0 pointer move 1.5 -2", 0, PointerAction{PointerPhase::move, 1.5f, -2}},
        {"0 pointer up 0 0", 0, PointerAction{PointerPhase::up, 0, 0}},
        {"0 touch 2 begin 10 20", 0, TouchAction{2, TouchStep::begin, 10, 20}},
        {"0 touch 0 move 11 21", 0, TouchAction{0, TouchStep::move, 11, 21}},
        {"0 touch 2 end 12 22", 0, TouchAction{2, TouchStep::end, 12, 22}},
        {"0 key down w", 0, KeyAction{true, Key::W}},
        {"0 key up R", 0, KeyAction{false, Key::R}},
        {"0 key down a", 0, KeyAction{true, Key::A}},
        {"0 store int WaweNumber -7", 0, StoreIntAction{"WaweNumber", -7}},
        {"0 store int Coins 2147483647", 0, StoreIntAction{"Coins", 2147483647}},
        {"0 store string Name Kira  Lee", 0, StoreStringAction{"Name", "Kira  Lee"}},
        {"0 store string Name", 0, StoreStringAction{"Name", ""}},
        {"0 store delete Name", 0, StoreDeleteAction{"Name"}},
        {"0 speed 0", 0, SpeedAction{0}},
        {"0 speed 2.5", 0, SpeedAction{2.5f}},
        {"0.25 dump out/after wave.json", 0.25, DumpAction{"out/after wave.json"}},
        {"4 quit", 4, QuitAction{}},
        {"4 quit # the end", 4, QuitAction{}},
    };
    for (const GoodLine& line : lines) {
        SCOPED_TRACE(line.text);
        Script script = parse_script(std::string(line.text));
        // This has to be fatal because the lines below index actions[0]. It ends the whole test,
        // so the rows after a failing one are not tried.
        ASSERT_EQ(script.actions.size(), 1u);
        EXPECT_EQ(script.actions[0].line, 1);
        EXPECT_DOUBLE_EQ(script.actions[0].time, line.time);
        EXPECT_EQ(script.actions[0].what, line.expected);
    }
}

TEST(ScriptParsing, SkipsCommentsAndBlankLinesButCountsThem) {
    // The last line ends in a carriage return and a newline; if the carriage return stayed in the
    // word, quit would not be recognised.
    Script script = parse_script(
        "# a session\n"
        "\n"
        "   \t\n"
        "0 speed 1\n"
        "   # indented comment\n"
        "1 quit\r\n");
    ASSERT_EQ(script.actions.size(), 2u);
    // Numbering starts at 1 and includes skipped lines: the comment, the empty line and the line
    // of blanks are 1 to 3, so speed is on 4. The indented comment is 5, which puts quit on 6.
    EXPECT_EQ(script.actions[0].line, 4);
    EXPECT_EQ(script.actions[1].line, 6);
    EXPECT_EQ(script.actions[1].what, ScriptVerb(QuitAction{}));
}

TEST(ScriptParsing, KeepsFileOrderForEqualTimes) {
    // Equal times are allowed, since only a smaller time than the previous line's is an error. The
    // two speeds differ in value so that a swap between them would show.
    Script script = parse_script("1 speed 0\n1 dump a.json\n1 speed 1\n");
    ASSERT_EQ(script.actions.size(), 3u);
    EXPECT_EQ(script.actions[0].what, ScriptVerb(SpeedAction{0}));
    EXPECT_EQ(script.actions[1].what, ScriptVerb(DumpAction{"a.json"}));
    EXPECT_EQ(script.actions[2].what, ScriptVerb(SpeedAction{1}));
}

// The reason is kept without the "line N: " prefix, which only what() adds.
struct BadScript {
    const char* text;
    int line;
    const char* reason;
};

TEST(ScriptParsing, NamesTheLineAndTheReasonOfABadLine) {
    const std::vector<BadScript> scripts = {
        {"0 presss Canvas/StartBut", 1, "unknown verb \"presss\""},
        {"# header\n\n0 quit\nabc press A", 4, "expected a time in seconds at the start, got \"abc\""},
        {"-1 quit", 1, "the time must be 0 or more, got \"-1\""},
        {"nan quit", 1, "expected a time in seconds at the start, got \"nan\""},
        {"1s quit", 1, "expected a time in seconds at the start, got \"1s\""},
        {"2 quit\n1.5 quit", 2, "time 1.5 comes before the previous line's 2 (lines must be in time order)"},
        {"1 quit\n1 quit\n0.5 quit", 3, "time 0.5 comes before the previous line's 1 (lines must be in time order)"},
        {"0", 1, "a verb must follow the time"},
        {"0 # only a comment", 1, "a verb must follow the time"},
        {"0 Press A", 1, "unknown verb \"Press\""},
        {"0 press", 1, "press needs the path of an object"},
        {"0 press   # nothing", 1, "press needs the path of an object"},
        {"0 call Kule.Build", 1, "call needs an object path, then Component.Operation"},
        {"0 call", 1, "call needs an object path, then Component.Operation"},
        {"0 call A/B Build", 1, "call: expected Component.Operation as the last word, got \"Build\""},
        {"0 call A/B Kule.", 1, "call: expected Component.Operation as the last word, got \"Kule.\""},
        {"0 call A/B .Build", 1, "call: expected Component.Operation as the last word, got \".Build\""},
        {"0 call A Kule.Build.Now", 1, "call: expected Component.Operation as the last word, got \"Kule.Build.Now\""},
        {"0 pointer", 1, "pointer needs down, move or up"},
        {"0 pointer press 1 2", 1, "pointer: expected down, move or up, got \"press\""},
        {"0 pointer down 1", 1, "pointer down needs X Y"},
        {"0 pointer down 1 2 3", 1, "pointer: unexpected \"3\" at the end"},
        {"0 pointer down x 2", 1, "pointer: expected a number, got \"x\""},
        {"0 pointer down inf 2", 1, "pointer: expected a number, got \"inf\""},
        {"0 touch one begin 1 2", 1, "touch: expected a number, got \"one\""},
        {"0 touch 1.5 begin 1 2", 1, "touch: expected a number, got \"1.5\""},
        {"0 touch 1 start 1 2", 1, "touch: expected begin, move or end, got \"start\""},
        {"0 touch 1 end 5", 1, "touch end needs X Y"},
        {"0 key down Q", 1, "key: expected W, A, S, D or R, got \"Q\""},
        {"0 key down WA", 1, "key: expected W, A, S, D or R, got \"WA\""},
        {"0 key press W", 1, "key: expected down or up, got \"press\""},
        {"0 key up", 1, "key up needs a key: W, A, S, D or R"},
        {"0 key up W S", 1, "key: unexpected \"S\" at the end"},
        {"0 store int K 2147483648", 1, "store int: expected a whole number that fits 32 bits, got \"2147483648\""},
        {"0 store int K 1.5", 1, "store int: expected a whole number that fits 32 bits, got \"1.5\""},
        {"0 store int K", 1, "store int K needs a value"},
        {"0 store int K 1 2", 1, "store: unexpected \"2\" at the end"},
        {"0 store float K 1", 1, "store: expected int, string or delete, got \"float\""},
        {"0 store string", 1, "store string needs a key"},
        {"0 store delete A B", 1, "store: unexpected \"B\" at the end"},
        {"0 speed -1", 1, "speed: expected a factor of 0 or more, got \"-1\""},
        {"0 speed fast", 1, "speed: expected a factor of 0 or more, got \"fast\""},
        {"0 speed", 1, "speed needs a factor (0 or more)"},
        {"0 dump", 1, "dump needs a file name"},
        {"0 quit now", 1, "quit: unexpected \"now\" at the end"},
    };
    for (const BadScript& bad : scripts) {
        SCOPED_TRACE(bad.text);
        try {
            parse_script(std::string(bad.text));
            // Reached only if nothing was thrown. The failure is recorded without ending the test,
            // so the remaining rows still run.
            ADD_FAILURE() << "parsed without an error";
        } catch (const ScriptError& error) {
            EXPECT_EQ(error.line(), bad.line);
            EXPECT_EQ(error.reason(), bad.reason);
            EXPECT_EQ(std::string(error.what()), "line " + std::to_string(bad.line) + ": " + bad.reason);
        }
    }
}

// ---- When the actions come due ---------------------------------------------------------------

std::vector<int> lines_of(std::span<const ScriptAction> actions) {
    // A line number is unique within a script, while several actions may carry the same verb and
    // value, so it serves as the action's identity.
    std::vector<int> out;
    for (const ScriptAction& action : actions) out.push_back(action.line);
    return out;
}

TEST(ScriptCursor, HandsOutEachActionOnceBeforeTheFirstFrameStartingAtItsTime) {
    // 0.5 s frames: half a frame of slack is 0.25 s, exact in binary
    Script script = parse_script(
        "0 speed 1\n"      // line 1: before frame 0
        "0.75 speed 1\n"   // line 2: frame 1 starts at 0.5, within the slack
        "0.8 speed 1\n"    // line 3: just past the slack, so frame 2 (1.0 s)
        "1 speed 1\n"      // line 4: frame 2
        "3 speed 1\n");    // line 5: frame 6
    // The cursor keeps its place between calls, so the checks below depend on their order.
    ScriptCursor cursor(script);
    const double frame = 0.5;
    EXPECT_EQ(lines_of(cursor.take_due(0, frame)), (std::vector<int>{1}));
    EXPECT_EQ(lines_of(cursor.take_due(1, frame)), (std::vector<int>{2}));
    EXPECT_EQ(lines_of(cursor.take_due(2, frame)), (std::vector<int>{3, 4}));
    EXPECT_TRUE(cursor.take_due(2, frame).empty()) << "an action is played only once";
    // Frames 3 and 4 are never asked for, which the cursor has to allow. Frame 5 reaches 5 * 0.5 +
    // 0.25 = 2.75, still short of the last action at 3.
    EXPECT_TRUE(cursor.take_due(5, frame).empty());
    EXPECT_FALSE(cursor.finished());
    EXPECT_EQ(lines_of(cursor.rest()), (std::vector<int>{5}));
    EXPECT_EQ(lines_of(cursor.take_due(6, frame)), (std::vector<int>{5}));
    EXPECT_TRUE(cursor.finished());
    EXPECT_TRUE(cursor.rest().empty());
}

TEST(ScriptCursor, DecimalTimesLandOnTheirFrameDespiteRounding) {
    struct Case {
        const char* time;
        std::uint64_t frame;
    };
    // 1/60 s frames, both as the exact double and as the float the engine steps with
    for (double frame_time : {1.0 / 60.0, static_cast<double>(1.0f / 60.0f)}) {
        // Each frame is the time multiplied by 60, such as 0.7 * 60 = 42. Most of these times have
        // no exact binary form, and the float step differs slightly from the double one, so a
        // plain comparison could land a frame late; half a frame of slack, about 0.0083 s, absorbs
        // that.
        for (Case c : {Case{"0.05", 3}, Case{"0.1", 6}, Case{"0.7", 42}, Case{"1.5", 90}, Case{"10", 600}}) {
            SCOPED_TRACE(std::string(c.time) + " s at frame time " + std::to_string(frame_time));
            Script script = parse_script(std::string(c.time) + " quit");
            ScriptCursor cursor(script);
            // The frame before must give nothing, or the slack would be too wide: frame 41 reaches
            // 41.5 / 60 = 0.692, below 0.7. The smallest frame in the table is 3, so the unsigned
            // subtraction can't wrap.
            EXPECT_TRUE(cursor.take_due(c.frame - 1, frame_time).empty());
            EXPECT_EQ(cursor.take_due(c.frame, frame_time).size(), 1u);
        }
    }
}

TEST(ScriptCursor, AnEmptyScriptIsFinishedAtOnce) {
    // Text with nothing but comments is a valid script with no actions, not an error.
    Script script = parse_script("# nothing to do\n");
    ScriptCursor cursor(script);
    // This holds before any take_due call, so a caller may test finished() first.
    EXPECT_TRUE(cursor.finished());
    EXPECT_TRUE(cursor.take_due(0, 1.0 / 60).empty());
}

}  // namespace
