// The `spireguard` binary run as a player's tools would run it: flags, a script file, dumps.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/store/SqliteStore.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const std::string kAssets = SPIREGUARD_TEST_DATA "/runner/assets";
const std::string kBrokenAssets = SPIREGUARD_TEST_DATA "/runner/broken-assets";

std::string shell_quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct RunResult {
    int exit_code = -1;
    std::string out;
    std::string err;
    std::vector<std::string> err_lines() const {
        std::vector<std::string> lines;
        std::istringstream in(err);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

// A scratch directory per test, the working directory of the runs in it.
class Runner : public ::testing::Test {
protected:
    void SetUp() override {
        static int made = 0;
        dir_ = fs::temp_directory_path() / ("spireguard-runner-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    fs::path path(const std::string& name) const { return dir_ / name; }

    fs::path write(const std::string& name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary) << text;
        return path(name);
    }

    // `environment`: assignments put before the binary ("XDG_CONFIG_HOME=/x").
    RunResult run(const std::string& arguments, const std::string& environment = "") const {
        std::string command = "cd " + shell_quoted(dir_.string()) + " && " + environment + " " +
                              shell_quoted(SPIREGUARD_BINARY) + " " +
                              arguments + " >" + shell_quoted(path("stdout.txt").string()) + " 2>" +
                              shell_quoted(path("stderr.txt").string());
        int status = std::system(command.c_str());
        RunResult result;
        result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = read_file(path("stdout.txt"));
        result.err = read_file(path("stderr.txt"));
        return result;
    }

    // A headless run of the demo scene with the save in memory.
    RunResult run_demo(const std::string& arguments, const std::string& environment = "") const {
        return run("--headless --memory-store --assets " + shell_quoted(kAssets) + " " + arguments, environment);
    }

    Json read_dump(const std::string& name) const {
        std::string text = read_file(path(name));
        if (text.empty()) {
            ADD_FAILURE() << "no dump at " << path(name);
            return Json::object();
        }
        return Json::parse(text);
    }

    // The run's dump of the demo scene after these flags and script lines.
    Json demo_dump(const std::string& arguments, const std::string& script = "") const {
        std::string flags = arguments + " --dump end.json";
        if (!script.empty()) flags += " --script " + shell_quoted(write("script.txt", script).string());
        RunResult result = run_demo(flags);
        EXPECT_EQ(result.exit_code, 0) << result.err;
        return read_dump("end.json");
    }

private:
    fs::path dir_;
};

const Json* object_at(const Json& dump, const std::string& path) {
    for (const Json& object : dump["objects"])
        if (object["path"] == path) return &object;
    ADD_FAILURE() << "no object " << path << " in the dump";
    return nullptr;
}

// ---- Flags -----------------------------------------------------------------------------------

TEST_F(Runner, HelpListsEveryFlag) {
    RunResult result = run("--help");
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "");
    for (const char* flag : {"--headless", "--scene", "--frames", "--seconds", "--seed", "--store", "--memory-store",
                             "--size", "--safe-area", "--frame-time", "--script", "--dump", "--assets", "--screenshot",
                             "--replay", "--balance", "--waves", "--out"})
        EXPECT_NE(result.out.find(flag), std::string::npos) << flag << " missing from:\n" << result.out;
}

TEST_F(Runner, ABadFlagOrValueIsOneLineNamingIt) {
    struct Case {
        std::string arguments;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"--headless --bogus", "spireguard: unknown flag \"--bogus\""},
        {"--headless stray", "spireguard: unexpected argument \"stray\""},
        {"--headless --size 12x", "spireguard: --size: expected WxH such as 1280x720, got \"12x\""},
        {"--headless --size 0x720", "spireguard: --size: expected WxH such as 1280x720, got \"0x720\""},
        {"--headless --size 1280*720", "spireguard: --size: expected WxH such as 1280x720, got \"1280*720\""},
        {"--headless --safe-area 90,0,0",
         "spireguard: --safe-area: expected four pixel insets LEFT,BOTTOM,RIGHT,TOP such as 90,0,0,0, got \"90,0,0\""},
        {"--headless --safe-area 0,0,-5,0",
         "spireguard: --safe-area: expected four pixel insets LEFT,BOTTOM,RIGHT,TOP such as 90,0,0,0, got \"0,0,-5,0\""},
        {"--headless --frames -3", "spireguard: --frames: expected a number of frames, got \"-3\""},
        {"--headless --frames 2.5", "spireguard: --frames: expected a number of frames, got \"2.5\""},
        {"--headless --frames 2 --seconds 1", "spireguard: --frames and --seconds: give one or the other"},
        {"--headless --seconds soon", "spireguard: --seconds: expected a number of seconds (0 or more), got \"soon\""},
        {"--headless --frame-time 0", "spireguard: --frame-time: expected seconds above 0 and at most 1, got \"0\""},
        {"--headless --seed -1", "spireguard: --seed: expected a whole number (0 or more), got \"-1\""},
        {"--headless --scene first", "spireguard: --scene: expected a scene number (0 or more), got \"first\""},
        {"--headless --scene", "spireguard: --scene: needs a value"},
        {"--headless --store save.sqlite --memory-store", "spireguard: --store and --memory-store: give one or the other"},
        {"--headless --memory-store --script missing.txt", "spireguard: --script: cannot read \"missing.txt\""},
        {"--headless --memory-store --assets /nonexistent/assets", "spireguard: --assets: no such directory \"/nonexistent/assets\""},
        {"--headless --replay r.replay --seconds 3", "spireguard: --replay: plays the recorded battle as it was; leave out"},
        {"--replay r.replay --balance", "spireguard: --replay and --balance: give one or the other"},
        {"--headless --memory-store --replay missing.replay", "spireguard: --replay missing.replay: cannot read it"},
        {"--balance --script s.txt", "spireguard: --balance: plays battles of its own; leave out"},
        {"--balance --waves 24", "spireguard: --waves: expected a number of waves from 1 to 23, got \"24\""},
        {"--balance --waves 0", "spireguard: --waves: expected a number of waves from 1 to 23, got \"0\""},
        {"--headless --waves 3", "spireguard: --waves: only with --balance"},
        {"--headless --out there", "spireguard: --out: only with --balance"},
        {"--headless --memory-store --assets " + shell_quoted(kAssets) + " --scene 9",
         "spireguard: there is no scene number 9 (the game has 2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        RunResult result = run(c.arguments);
        EXPECT_EQ(result.exit_code, 2);
        std::vector<std::string> lines = result.err_lines();
        ASSERT_EQ(lines.size(), 1u) << result.err;
        EXPECT_EQ(lines[0].rfind(c.message, 0), 0u) << result.err;
    }
}

// Headless, and in a window (whose checks run while it opens unseen): the same one line, and the
// windowed run draws no picture.
TEST_F(Runner, ABrokenSceneFileNamesTheFileTheObjectAndTheField) {
    struct Mode {
        const char* arguments;
        // A windowed run loads Mesa's driver, which Mesa unloads before a sanitizer build's leak
        // check looks: what it kept then names no library a suppression could match (as for the
        // drawing tests). A plain build ignores the setting.
        const char* environment;
    };
    for (const Mode mode : {Mode{"--headless", ""}, Mode{"--frames 1 --screenshot shot.png", "LSAN_OPTIONS=detect_leaks=0"}}) {
        SCOPED_TRACE(mode.arguments);
        RunResult result = run(std::string(mode.arguments) + " --memory-store --assets " + shell_quoted(kBrokenAssets), mode.environment);
        EXPECT_EQ(result.exit_code, 2);
        std::vector<std::string> lines = result.err_lines();
        ASSERT_EQ(lines.size(), 1u) << result.err;
        const std::string& message = lines[0];
        EXPECT_EQ(message.rfind("spireguard: ", 0), 0u) << message;
        for (const char* part : {"broken.json", "object \"Tower/Eye\"", "field \"field_of_view\""})
            EXPECT_NE(message.find(part), std::string::npos) << part << " missing from: " << message;
        EXPECT_FALSE(fs::exists(path("shot.png")));
    }
}

// ---- Scripts ---------------------------------------------------------------------------------

TEST_F(Runner, ABadScriptLineStopsTheRunBeforeAnyFrame) {
    write("script.txt", "# warm up\n0 speed 1\n0.5 dump early.json\n1 presss Canvas/StartButton\n");
    RunResult result = run_demo("--script script.txt --dump end.json");
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.err, "spireguard: --script: line 4: unknown verb \"presss\"\n");
    EXPECT_FALSE(fs::exists(path("early.json")));
    EXPECT_FALSE(fs::exists(path("end.json")));
}

TEST_F(Runner, AScriptStepWithNothingToActOnFailsTheRun) {
    struct Case {
        const char* line;
        const char* message;
    };
    const std::vector<Case> cases = {
        // Vault is hidden: a player cannot tap what is not shown
        {"1.5 press Vault/Coin", "spireguard: --script: line 2: nothing shown at \"Vault/Coin\" at 1.50 s"},
        {"0 press Canvas/Nowhere", "spireguard: --script: line 2: nothing shown at \"Canvas/Nowhere\" at 0.00 s"},
        {"0 call Nowhere Light.Flash", "spireguard: --script: line 2: nothing at \"Nowhere\" at 0.00 s"},
        {"0 call Vault/Coin Button.Click", "spireguard: --script: line 2: \"Vault/Coin\" has no component Button at 0.00 s"},
        // a call reaches hidden objects, so this one gets as far as the operation
        {"0 call Vault/Coin Light.Flash", "spireguard: --script: line 2: Light has no operation \"Flash\" at 0.00 s"},
        // known before the first frame
        {"0.5 dump no-such-dir/mid.json",
         "spireguard: --script: line 2: dump: cannot write \"no-such-dir/mid.json\": no such directory \"no-such-dir\""},
        // known only when it is written
        {"0.5 dump .", "spireguard: --script: line 2: cannot write the dump to \".\" at 0.50 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        write("script.txt", std::string("0 speed 1\n") + c.line + "\n3 quit\n");
        RunResult result = run_demo("--script script.txt");
        EXPECT_EQ(result.exit_code, 2);
        EXPECT_EQ(result.err, std::string(c.message) + "\n");
    }
}

// The whole chain on the demo scene: input verbs, a tap, a store write reaching the save file,
// a pause, a dump on the way and one at the end.
TEST_F(Runner, AScriptedRunPlaysItsLinesAndDumpsTheWorld) {
    write("script.txt",
          "# a short session on the demo scene\n"
          "0.5 store int WaweNumber 7\n"
          "0.5 store string Name Kira Lee\n"
          "0.5 pointer down 100 100\n"
          "0.5 pointer up 100 100\n"
          "0.5 touch 1 begin 10 10\n"
          "0.6 touch 1 end 10 10\n"
          "0.6 key down W\n"
          "0.7 key up w\n"
          "1 speed 0\n"
          "1 dump paused.json\n"
          "1.5 press Canvas/StartButton\n"
          "2 quit\n"
          "3 store int WaweNumber 99   # after the quit: never played\n");
    RunResult result = run("--headless --assets " + shell_quoted(kAssets) + " --store " +
                           shell_quoted(path("save.sqlite").string()) + " --script script.txt --dump end.json");
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");

    // the pause came before frame 60: the game clock stopped at 60 frames while the run went on
    Json paused = read_dump("paused.json");
    EXPECT_EQ(paused["scene"], 0);
    EXPECT_EQ(paused["frame"], 60);
    EXPECT_EQ(paused["speed"], 0);
    EXPECT_NEAR(paused["time"].get<double>(), 1.0, 1e-4);
    Json end = read_dump("end.json");
    EXPECT_EQ(end["frame"], 120);
    EXPECT_EQ(end["speed"], 0);
    EXPECT_NEAR(end["time"].get<double>(), 1.0, 1e-4);

    std::vector<std::string> paths;
    for (const Json& object : end["objects"]) paths.push_back(object["path"]);
    EXPECT_EQ(paths, (std::vector<std::string>{"Ground", "Ground/Flag", "Vault", "Vault/Coin", "Lamp", "MainCamera",
                                               "Canvas", "Canvas/StartButton"}));
    if (const Json* flag = object_at(end, "Ground/Flag")) {
        EXPECT_EQ((*flag)["position"], Json::parse("[1.5, 2, -1.75]")) << "world position, through the parent";
        EXPECT_EQ((*flag)["active"], true);
    }
    if (const Json* ground = object_at(end, "Ground")) {
        EXPECT_EQ((*ground)["tag"], "Floor");
    }
    if (const Json* coin = object_at(end, "Vault/Coin")) {
        EXPECT_EQ((*coin)["active"], false) << "hidden by its parent";
    }
    if (const Json* lamp = object_at(end, "Lamp")) {
        const Json& components = (*lamp)["components"];
        EXPECT_EQ(components["Light"]["intensity"], 2.5);
        EXPECT_EQ(components["Light#2"]["intensity"], 0.1) << "a float field is written in its shortest form";
        EXPECT_EQ(components["Light#2"]["directional"], true);
    }

    std::ostringstream messages;
    auto save = sg::SqliteStore::open(path("save.sqlite"), messages);
    EXPECT_EQ(save->get_int("WaweNumber"), 7);
    EXPECT_EQ(save->get_string("Name"), "Kira Lee");
    EXPECT_EQ(messages.str(), "");
}

TEST_F(Runner, RunLengthFollowsTheFlagsOrElseTheScript) {
    struct Case {
        std::string arguments;
        std::string script;
        std::uint64_t frames;
    };
    const std::vector<Case> cases = {
        {"", "", 1},
        {"--frames 0", "", 0},
        {"--frames 7", "", 7},
        {"--seconds 0.5 --frame-time 0.1", "", 5},
        {"--seconds 1", "", 60},
        {"", "# only comments\n", 1},
        // the frame after the last line still runs, so a tap there is delivered
        {"", "1 speed 2\n", 61},
        {"--frame-time 0.25", "1 speed 2\n", 5},
        {"--frames 100", "0.5 quit\n", 30},
        {"", "0 quit\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("flags \"" + c.arguments + "\", script \"" + c.script + "\"");
        Json dump = demo_dump(c.arguments, c.script);
        EXPECT_EQ(dump["frame"], c.frames);
    }
}

TEST_F(Runner, LinesPastTheEndOfTheRunAreReportedButDoNotFailIt) {
    write("script.txt", "0 speed 1\n5 speed 2\n6 speed 3\n");
    RunResult result = run_demo("--frames 3 --script script.txt");
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "spireguard: --script: line 2 (5.00 s) and 1 more after it not played: the run ended at 0.05 s\n");
}

TEST_F(Runner, TheGameClockFollowsTheSpeedFactor) {
    // 30 frames at 1, then 30 at 3: 0.5 + 1.5 s of game time in one second of run time
    Json dump = demo_dump("--frames 60", "0.5 speed 3\n");
    EXPECT_EQ(dump["speed"], 3);
    EXPECT_NEAR(dump["time"].get<double>(), 2.0, 1e-4);
}

TEST_F(Runner, SceneAndScreenSizeReachTheEngine) {
    Json second = demo_dump("--scene 1");
    EXPECT_EQ(second["scene"], 1);
    ASSERT_EQ(second["objects"].size(), 1u);
    EXPECT_EQ(second["objects"][0]["path"], "Marker");
    EXPECT_EQ(second["objects"][0]["position"], Json::parse("[4, 5, 6]"));

    // a canvas sits at the centre of the screen, or of what a notch leaves of it
    for (auto [flags, centre] : {std::pair{"", "[640, 360, 0]"}, std::pair{"--size 800x600", "[400, 300, 0]"},
                                 std::pair{"--safe-area 100,0,0,40", "[690, 340, 0]"}}) {
        SCOPED_TRACE(flags);
        Json dump = demo_dump(flags);
        if (const Json* canvas = object_at(dump, "Canvas")) {
            EXPECT_EQ((*canvas)["position"], Json::parse(centre));
        }
    }
}

TEST_F(Runner, ADumpThatCannotBeWrittenFailsTheRun) {
    struct Case {
        const char* flags;
        const char* script;
        const char* message;
        bool before_the_first_frame;
    };
    const Case cases[] = {
        {"--dump no-such-dir/end.json", "0 dump early.json\n",
         "spireguard: --dump: cannot write \"no-such-dir/end.json\": no such directory \"no-such-dir\"\n", true},
        {"--dump end.json", "0 dump early.json\n0 dump missing/x.json\n",
         "spireguard: --script: line 2: dump: cannot write \"missing/x.json\": no such directory \"missing\"\n", true},
        {"--dump .", "0 dump early.json\n", "spireguard: --dump: cannot write \".\"\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        fs::remove(path("early.json"));
        write("script.txt", c.script);
        RunResult result = run_demo("--script script.txt " + std::string(c.flags));
        EXPECT_EQ(result.exit_code, 2);
        EXPECT_EQ(result.err, c.message);
        EXPECT_EQ(fs::exists(path("early.json")), !c.before_the_first_frame) << "whether any frame ran";
    }
}

// A dump, a screenshot or a script never overwrites the save: the run stops before it starts.
TEST_F(Runner, TheSaveIsNeitherAnOutputNorAScript) {
    const std::string assets = shell_quoted(kAssets);
    write("script.txt", "0 store int Money 1234\n");
    ASSERT_EQ(run("--headless --assets " + assets + " --store save.sqlite --script script.txt").exit_code, 0);
    const std::string save = read_file(path("save.sqlite"));
    ASSERT_FALSE(save.empty());
    write("dumps.txt", "0 dump ./save.sqlite\n");
    struct Case {
        std::string flags;
        std::string message_has;
    };
    const Case cases[] = {
        {"--store save.sqlite --dump save.sqlite", "--dump: \"save.sqlite\" is the save file"},
        {"--store save.sqlite --dump save.sqlite-journal", "is the save file's journal file"},
        {"--store save.sqlite --dump save.sqlite-wal", "is the save file's wal file"},
        {"--store ./save.sqlite --script dumps.txt", "--script: line 1: dump: \"./save.sqlite\" is the save file"},
        {"--store " + shell_quoted(path("save.sqlite").string()) + " --script save.sqlite",
         "--script: \"save.sqlite\" is the save file"},
        {"--store save.sqlite --screenshot save.sqlite", "--screenshot: \"save.sqlite\" is the save file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        const bool windowed = c.flags.find("--screenshot") != std::string::npos;
        RunResult result = run(std::string(windowed ? "" : "--headless ") + "--assets " + assets + " " + c.flags);
        EXPECT_EQ(result.exit_code, 2);
        ASSERT_EQ(result.err_lines().size(), 1u) << result.err;
        EXPECT_NE(result.err.find(c.message_has), std::string::npos) << result.err;
        EXPECT_EQ(read_file(path("save.sqlite")), save);
    }
    std::ostringstream messages;
    EXPECT_EQ(sg::SqliteStore::open(path("save.sqlite"), messages)->get_int("Money"), 1234);
    EXPECT_EQ(messages.str(), "");
}

// A number past the range of a double in a scene file or in the player's settings is a broken file
// like any other: exit 2 and one line naming the file and the field.
TEST_F(Runner, ANumberTooLargeToReadIsABrokenFileNamedWithItsField) {
    fs::create_directories(path("assets/scenes"));
    write("assets/scenes/index.json", R"({"scenes": ["huge.json"]})");
    write("assets/scenes/huge.json", R"({"objects": [{"name": "A", "position": [0, 1e999, 0]}]})");
    RunResult scene = run("--headless --memory-store --assets " + shell_quoted(path("assets").string()));
    EXPECT_EQ(scene.exit_code, 2);
    EXPECT_EQ(scene.err, "spireguard: " + (path("assets") / "scenes" / "huge.json").string() +
                             ": line 1: the number 1e999 at \"objects[0].position[1]\" is too large to be read\n");

    fs::create_directories(path("config/spireguard"));
    write("config/spireguard/settings.json", "{\n  \"ad_test_mode\": 1e999\n}\n");
    RunResult settings = run_demo("", "XDG_CONFIG_HOME=" + shell_quoted(path("config").string()));
    EXPECT_EQ(settings.exit_code, 2);
    EXPECT_EQ(settings.err, "spireguard: " + path("config/spireguard/settings.json").string() +
                                ": line 2: the number 1e999 at \"ad_test_mode\" is too large to be read\n");
}

}  // namespace
