// The whole first pass of 23 waves, autoplayed headless with the save in an SQLite file as a
// player's would be: how many times faster than real time the game runs without a window.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/store/SqliteStore.h"
#include "tests/e2e/AutoplayPlayer.h"

namespace sg::bench {
namespace {

// Argument 1: the save in an SQLite file, as a player's; 0: the store in memory.
void BM_HeadlessFirstPassBattle(benchmark::State& state) {
    namespace fs = std::filesystem;
    const bool on_disk = state.range(0) != 0;
    const fs::path dir = fs::temp_directory_path() / ("spireguard-bench-" + std::to_string(::getpid()));
    double game_seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir);
        fs::create_directories(dir);
        state.ResumeTiming();
        std::uint64_t frames = 0;
        std::size_t transactions = 0;
        e2e::AutoplayOutcome outcome = e2e::play_first_pass(true, [&](Engine& engine) {
            ++frames;
            if (auto* sqlite = dynamic_cast<SqliteStore*>(&engine.store())) transactions = sqlite->transactions();
        }, on_disk ? dir / "save.sqlite" : fs::path());
        if (outcome.waves_cleared != 23) state.SkipWithError("the autoplay player lost");
        game_seconds += static_cast<double>(frames) / 60.0;
        state.counters["saves"] = static_cast<double>(transactions);
    }
    fs::remove_all(dir);
    // game seconds played per second of the wall clock
    state.counters["x_real_time"] = benchmark::Counter(game_seconds, benchmark::Counter::kIsRate);
    state.counters["game_s"] = game_seconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HeadlessFirstPassBattle)->Unit(benchmark::kMillisecond)->Arg(1)->Arg(0)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace sg::bench
