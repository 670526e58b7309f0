// The memory of long battles that are drawn: the first pass of 23 waves (about ten minutes of game
// time) twice, autoplayed and drawn at 1280 x 720 each frame as a window would, with the resident
// memory read after every wave (and written to the standard error). It rises while the waves bring
// their pictures, models and labels for the first time, and should not rise in the second battle.
// Peak memory is the whole process's: run it alone,
//   spireguard_bench --benchmark_filter=DrawnBattleMemory
// offscreen by default; under Xvfb with SDL_VIDEODRIVER=x11 xvfb-run -a spireguard_bench ...
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/BenchVideo.h"
#include "desktop/Window.h"
#include "render/GlRenderer.h"
#include "tests/e2e/AutoplayPlayer.h"

namespace sg::bench {
namespace {

// A line of /proc/self/status in MiB ("VmRSS", "VmHWM"); 0 where there is none.
double status_mib(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, key.size() + 1, key + ":") == 0) {
            std::istringstream kib(line.substr(key.size() + 1));
            double value = 0;
            kib >> value;
            return value / 1024.0;
        }
    return 0;
}

void BM_DrawnBattleMemory(benchmark::State& state) {
    start_video_once();
    constexpr int kWidth = 1280, kHeight = 720;
    desktop::Window window("bench", kWidth, kHeight, false);
    std::ostringstream warnings;
    render::GlRenderer renderer(warnings);
    const vec2 screen(kWidth, kHeight);
    for (auto _ : state) {
        // two battles in a row with the same renderer, as a player's second battle of a session:
        // the second one meets every picture and model the first one brought
        double after_first_wave = 0, end_of_first = 0, highest_of_second = 0;
        double frames = 0;
        for (int battle = 1; battle <= 2; ++battle) {
            int waves_ended = 0;
            bool button_was_shown = true;
            e2e::AutoplayOutcome outcome = e2e::play_first_pass(true, [&](Engine& engine) {
                ++frames;
                renderer.render(engine.world(), screen, std::nullopt);
                window.swap();
                // the start button comes back at the end of every wave
                const bool button_shown = engine.world().find("Canvas/StartBut") != nullptr;
                if (button_shown && !button_was_shown) {
                    const double resident = status_mib("VmRSS");
                    std::fprintf(stderr, "battle %d, after wave %d (%.1f game min): %.1f MiB resident\n", battle,
                                 ++waves_ended, frames / 3600.0, resident);
                    if (battle == 1 && waves_ended == 1) after_first_wave = resident;
                    if (battle == 2) highest_of_second = std::max(highest_of_second, resident);
                }
                button_was_shown = button_shown;
            });
            glFinish();
            if (outcome.waves_cleared != 23) state.SkipWithError("the autoplay player lost");
            if (battle == 1) end_of_first = status_mib("VmRSS");
        }
        state.counters["game_min"] = frames / 3600.0;
        state.counters["after_wave_1_MiB"] = after_first_wave;
        state.counters["end_of_battle_1_MiB"] = end_of_first;
        state.counters["highest_of_battle_2_MiB"] = highest_of_second;
    }
    // the kernel brings the high-water mark up to date only now and then: the larger of the two
    state.counters["peak_MiB"] = std::max(status_mib("VmHWM"), status_mib("VmRSS"));
}
BENCHMARK(BM_DrawnBattleMemory)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace sg::bench
