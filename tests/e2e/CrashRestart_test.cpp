// A battle killed at random moments (SIGKILL, no chance to close anything) and started again on the
// same save: every restart finds the save sound, with every frame committed before the kill, and
// never sets it aside. CRASH_KILLS sets the number of kills (a few dozen by default), CRASH_SEED
// the moments.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <random>
#include <thread>

#include "tests/e2e/RunGame.h"

namespace sg::e2e {
namespace {

// Each run stores its own run number and frame count twice, in one frame, every few frames.
constexpr int kProbeRun = 1000000;
constexpr const char* kProbe = "CrashProbe";
constexpr const char* kTwin = "CrashProbeTwin";

int env_or(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

// A player who buys a tower, starts the first wave and then calls a new wave every few seconds,
// while the probe goes up: plenty of frames that change the save.
std::string autoplay_script(int run, double seconds) {
    std::ostringstream script;
    int probe = 0;
    for (int step = 1; step * 0.05 < seconds; ++step) {
        const double t = step * 0.05;
        if (step == 6) script << t << " press Place/yol (184)\n";
        if (step == 12) script << t << " press Canvas/ShopPanel/Multi\n";
        if (step % 100 == 20) script << t << " call StartButton StartBut.BeginButton\n";
        ++probe;
        script << t << " store int " << kProbe << ' ' << run * kProbeRun + probe << '\n';
        script << t << " store int " << kTwin << ' ' << run * kProbeRun + probe << '\n';
    }
    return script.str();
}

class CrashRestart : public GameRun {
protected:
    // The probe as a reader sees it now, while the game may be writing.
    std::optional<int> probe_now() const {
        sqlite3* db = nullptr;
        std::optional<int> value;
        if (sqlite3_open_v2(store_file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db, 1000);
            sqlite3_stmt* row = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = 'CrashProbe'", -1, &row, nullptr) ==
                    SQLITE_OK &&
                sqlite3_step(row) == SQLITE_ROW)
                value = sqlite3_column_int(row, 0);
            sqlite3_finalize(row);
        }
        sqlite3_close(db);
        return value;
    }

    pid_t start_game(const fs::path& script) const {
        const std::string binary = SPIREGUARD_BINARY;
        std::vector<std::string> args = {binary, "--headless", "--scene", "1", "--seconds", "600", "--store",
                                         store_file.string(), "--script", script.string()};
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (dir / "err.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = -1;
        const int error = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        return error == 0 ? pid : -1;
    }
};

TEST_F(CrashRestart, EveryRestartAfterAKillOpensTheSaveWithTheLastCommittedFrame) {
    const int kills = env_or("CRASH_KILLS", 24);
    std::mt19937 random(static_cast<unsigned>(env_or("CRASH_SEED", 10)));
    std::uniform_int_distribution<int> moment_ms(0, 1500);
    int startup_ms = 0;  // measured on the first run
    int killed = 0, ran_out = 0, probes_seen = 0;
    std::optional<int> last;  // the probe the last restart found

    for (int run = 1; run <= kills; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const fs::path script = dir / "autoplay.txt";
        std::ofstream(script) << autoplay_script(run, 600);
        const pid_t game = start_game(script);
        ASSERT_GT(game, 0);
        // Every fourth kill lands while the game starts (reading its assets, opening the save);
        // the others at a random moment after its first frame.
        const auto started = std::chrono::steady_clock::now();
        if (run % 4 == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(
                std::uniform_int_distribution<int>(0, std::max(1, startup_ms))(random)));
        } else {
            while (probe_now().value_or(0) / kProbeRun != run &&
                   std::chrono::steady_clock::now() - started < std::chrono::seconds(60))
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (startup_ms == 0)
                startup_ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                  std::chrono::steady_clock::now() - started)
                                                  .count());
            std::this_thread::sleep_for(std::chrono::milliseconds(moment_ms(random)));
        }
        const std::optional<int> before = probe_now();  // committed before the kill
        ::kill(game, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(game, &status, 0), game);
        const std::string err = read_text(dir / "err.txt");
        if (WIFSIGNALED(status)) {
            ++killed;
        } else {
            ++ran_out;
            EXPECT_EQ(WEXITSTATUS(status), 0) << err;
        }
        EXPECT_EQ(err.find("save file"), std::string::npos) << "the game found fault with the save: " << err;

        // the restart's view of the save
        std::ostringstream messages;
        {
            auto store = SqliteStore::open(store_file, messages);
            ASSERT_TRUE(store->on_disk());
            const bool has_probe = store->has_key(kProbe);
            const int probe = store->get_int(kProbe, 0);
            EXPECT_EQ(store->has_key(kTwin), has_probe);
            EXPECT_EQ(store->get_int(kTwin, 0), probe) << "both were written in the same frame";
            if (before) {
                ASSERT_TRUE(has_probe) << "the probe was committed before the kill";
                EXPECT_GE(probe, *before) << "a frame committed before the kill is lost";
            }
            if (last) {
                EXPECT_GE(probe, *last) << "the save went back past an earlier restart's";
            }
            if (has_probe) {
                EXPECT_LT(probe, (run + 1) * kProbeRun);
                last = probe;
                if (probe / kProbeRun == run) ++probes_seen;
            }
            EXPECT_EQ(store->get_int("Tutorial", 0), 1) << "the entries from before the first run stay";
        }
        EXPECT_EQ(messages.str(), "");
        for (const auto& entry : fs::directory_iterator(dir))
            EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
        if (HasFailure()) break;
    }
    std::cout << "[ crash ] " << kills << " runs: " << killed << " killed, " << ran_out << " ran to the end, "
              << probes_seen << " restarts found a frame of the killed run\n";
    EXPECT_GT(probes_seen, kills / 2) << "most kills should land after the game has started saving";
}

}  // namespace
}  // namespace sg::e2e
