// Replays through the binary: a scripted battle leaves a replay beside its save; played back
// headless it reaches the very same state; a replay that was changed, or whose game went another
// way, is refused or stopped with one line saying why and where.
#include "tests/e2e/RunGame.h"

#include "app/Replay.h"

namespace sg::e2e {
namespace {

// A tower bought, the speed changed, a tap by pointer on the field, two waves.
const char* kBattle =
    "0.5 press Canvas/TowerProperties/Close\n"
    "1 press Place/yol (184)\n"
    "1.5 press Canvas/ShopPanel/Normal\n"
    "2 press Canvas/StartBut\n"
    "2.5 speed 3\n"
    "3 pointer down 300 200\n"
    "3.1 pointer up 300 200\n"
    "40 press Canvas/StartBut\n"
    "90 store int Money 9999\n";

// Each test gets a fresh scratch folder from GameRun, so the replays folder holds only what that
// test's own runs and writes put there. The exit codes the tests expect from a playback are 0 for
// a match, 1 for a game that went another way and 2 for a refused file.
class Replays : public GameRun {
protected:
    std::vector<fs::path> replays() const {
        std::vector<fs::path> files;
        std::error_code error;
        // The error_code overload yields an empty range when the folder does not exist, so a run
        // that left no replay gives an empty list instead of an exception.
        for (const auto& entry : fs::directory_iterator(dir / "replays", error)) files.push_back(entry.path());
        // Directory order is unspecified; the tests take front() as the oldest and back() as the
        // newest, which rests on names that sort by time.
        std::sort(files.begin(), files.end());
        return files;
    }
    // Runs the recorded battle; returns its replay.
    fs::path record() {
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. After a failure the code runs on, hence the check for an empty list
        // below.
        EXPECT_EQ(run("--scene 1 --seconds 90 --dump recorded.json", kBattle), 0) << errors;
        auto files = replays();
        EXPECT_EQ(files.size(), 1u);
        return files.empty() ? fs::path() : files.front();
    }
    int replay(const fs::path& file, const std::string& flags = "") {
        return run("--replay '" + file.string() + "' " + flags);
    }
};

TEST_F(Replays, ARecordedScriptedBattlePlaysBackToTheIdenticalDump) {
    fs::path file = record();
    Dump recorded = dump("recorded.json");
    EXPECT_EQ(recorded.field("GameManager/EnemyScript", "EnemyNumber", "waweNum"), 2) << "the battle reached its second wave";

    ASSERT_EQ(replay(file, "--dump replayed.json"), 0) << errors;
    // The 31 characters end with the digit 2, so the rest of the output is left unchecked.
    EXPECT_EQ(read_text(dir / "out.txt").substr(0, 31), "replay matches the recording: 2") << read_text(dir / "out.txt");
    // Compares the raw text and not parsed JSON, so a difference in the last digit of a number
    // fails too.
    EXPECT_EQ(read_text(dir / "replayed.json"), read_text(dir / "recorded.json"));

    Replay parsed = parse_replay(read_text(file));
    EXPECT_EQ(parsed.waves.size(), 2u);
    // One time per frame at 60 frames a second: 90 s give 5400 entries, which leaves under four
    // bytes each within the size limit below.
    EXPECT_EQ(parsed.frame_times.size(), 90u * 60u);
    EXPECT_LT(fs::file_size(file), 20'000u) << "a fixed frame time and a few taps make a small file";
}

TEST_F(Replays, ABattleReachedFromTheMenuPlaysBackFromWhereThePlayButtonLeftIt) {
    // the pointer rests over the play button as the battle begins, the battle's clocks have run, and the
    // screen has a notch
    const char* from_menu =
        "0.5 press Canvas/Main Screen/Play\n"
        "1.5 press Canvas/TowerProperties/Close\n"
        "2 press Place/yol (184)\n"
        "2.5 press Canvas/ShopPanel/Normal\n"
        "3 press Canvas/StartBut\n"
        "4 pointer down 900 500\n"
        "4.1 pointer up 900 500\n";
    ASSERT_EQ(run("--scene 0 --seconds 40 --safe-area 80,0,40,0 --dump recorded.json", from_menu), 0) << errors;
    auto files = replays();
    ASSERT_EQ(files.size(), 1u);
    Replay parsed = parse_replay(read_text(files.front()));
    // These two checks make sure the run really covers a battle that starts late with the pointer
    // away from the origin; otherwise the match below would prove less.
    EXPECT_GT(parsed.start_frame, 0u);
    EXPECT_NE(parsed.pointer, vec2(0, 0));
    // The scene, length and safe area flags are not repeated here, so whatever of them shapes the
    // dump has to come from the replay.
    ASSERT_EQ(replay(files.front(), "--dump replayed.json"), 0) << errors;
    EXPECT_EQ(read_text(dir / "replayed.json"), read_text(dir / "recorded.json"));
}

TEST_F(Replays, AChangedOrForeignFileIsRefusedWithOneLine) {
    fs::path file = record();
    const std::string original = read_text(file);
    struct Case {
        const char* what;
        std::function<std::string(std::string)> change;
        const char* says;
    };
    // Each change is certain to alter the text: the bit flip keeps the length, and the checksum's
    // last character, just before the first newline, becomes 1 if it was 0 and 0 otherwise.
    const Case cases[] = {
        {"one byte of the body", [](std::string t) { t[t.size() / 2] ^= 0x01; return t; }, "damaged"},
        {"the last byte of the checksum", [](std::string t) { std::size_t at = t.find('\n') - 1; t[at] = t[at] == '0' ? '1' : '0'; return t; }, "damaged"},
        {"cut short", [](std::string t) { return t.substr(0, t.size() - 40); }, "damaged"},
        {"another format", [](std::string t) { t[std::string("spireguard-replay ").size()] = '9'; return t; }, "another version"},
        {"not a replay", [](std::string) { return std::string("PK\x03\x04 something else\n"); }, "not a replay file"},
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the game opens it.
        std::ofstream(dir / "changed.replay", std::ios::binary | std::ios::trunc) << c.change(original);
        EXPECT_EQ(replay(dir / "changed.replay", "--dump never.json"), 2) << c.what;
        EXPECT_NE(errors.find(c.says), std::string::npos) << c.what << ": " << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << c.what << ": " << errors;
        EXPECT_FALSE(fs::exists(dir / "never.json")) << c.what << ": nothing was played";
    }
}

TEST_F(Replays, AGameThatGoesAnotherWayIsStoppedAtTheFirstWaveEndThatDiffers) {
    fs::path file = record();
    Replay changed = parse_replay(read_text(file));
    ASSERT_EQ(changed.waves.size(), 2u);
    // Flipping one bit always gives a different digest. Wave 1 keeps its own, so playback has to
    // get past it, and index 1 is reported as wave 2.
    changed.waves[1].digest ^= 1;  // as if the game had reached another state at the second wave's end
    // Written out anew through replay_text, since the file must get past the damage check to be
    // played: exit code 1 is expected, not 2.
    std::ofstream(dir / "other.replay", std::ios::binary) << replay_text(changed);
    EXPECT_EQ(replay(dir / "other.replay"), 1);
    EXPECT_NE(errors.find("first differs from the recording at the end of wave 2, frame " + std::to_string(changed.waves[1].frame)),
              std::string::npos)
        << errors;
}

TEST_F(Replays, OnlyTheLastTwentyBattlesAreKept) {
    // No game has run yet in this test, and an ofstream does not create missing folders.
    fs::create_directories(dir / "replays");
    for (int i = 0; i < 25; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "battle-20000101-0000%02d-01.replay", i);
        std::ofstream(dir / "replays" / name) << "old";
    }
    // The 25 old files and this run's replay make 26; keeping 20 drops numbers 00 to 05, so 06
    // comes first.
    ASSERT_EQ(run("--scene 1 --seconds 1"), 0) << errors;
    auto files = replays();
    ASSERT_EQ(files.size(), 20u);
    EXPECT_EQ(files.front().filename(), "battle-20000101-000006-01.replay") << "the oldest six went";
    EXPECT_EQ(parse_replay(read_text(files.back())).frame_times.size(), 60u) << "the newest is the battle just played";
}

}  // namespace
}  // namespace sg::e2e
