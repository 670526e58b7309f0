// A battle frame with a full wave of 100 enemies walking the road, each starting its slow and poison
// checks every frame, on the real battle scene after the guided first battle (whose own wave is small).
#include <benchmark/benchmark.h>

#include <sstream>

#include "battle/EnemyNumber.h"
#include "battle/StartBut.h"
#include "bench/AllocationCounter.h"
#include "engine/Engine.h"
#include "enemies/Turner.h"
#include "game_registry.h"
#include "platform/store.h"

namespace sg::bench {
namespace {

void BM_BattleFrameWith100WalkingEnemies(benchmark::State& state) {
    std::ostringstream messages;
    EngineOptions options;
    options.memory_store = true;
    options.messages = &messages;
    Engine engine(options, register_game_components);
    engine.store().set_int("Tutorial", 1);
    engine.start(1);
    engine.frame();
    World& world = engine.world();
    auto* spawner = world.find("GameManager/EnemyScript")->get<EnemyNumber>();
    // wave 7 has 20 enemies; a counter of 4 scales it five times, to the registry's 100
    spawner->waweNum = 7;
    spawner->x[0] = 4;
    world.find("StartButton")->get<StartBut>()->start = true;
    spawner->CreateEnemy();
    char name[24];
    for (int i = 0; i < spawner->enemNum; ++i)
        world.find(EnemyNumber::enemy_name(i, name))->get<Turner>()->speed = 0.01f;  // nobody arrives mid-benchmark
    for (int i = 0; i < 10; ++i) engine.frame();  // first frames, warm pools

    std::uint64_t before = allocations();
    for (auto _ : state) engine.frame();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations() - before), benchmark::Counter::kAvgIterations);
    state.counters["enemies"] = spawner->enemNum;
}
BENCHMARK(BM_BattleFrameWith100WalkingEnemies)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace sg::bench
