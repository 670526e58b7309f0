// A battle frame with every tower firing: towers of the four kinds around a wave of enemies that
// all stand within range (and do not die), on the real battle scene.
#include <benchmark/benchmark.h>

#include <cmath>
#include <sstream>
#include <string>

#include "battle/EnemyNumber.h"
#include "battle/StartBut.h"
#include "bench/AllocationCounter.h"
#include "engine/Engine.h"
#include "enemies/EnemyHealth.h"
#include "enemies/Turner.h"
#include "game_registry.h"
#include "platform/store.h"
#include "towers/Electric.h"
#include "towers/KuleHit.h"
#include "towers/MultipleTower.h"

namespace sg::bench {
namespace {

// towers: a multiple of 4 (the four kinds in turn); enemies: up to 100
void BM_BattleFrameWithEveryTowerFiring(benchmark::State& state) {
    const int towers = static_cast<int>(state.range(0));
    const int enemies = static_cast<int>(state.range(1));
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
    spawner->waweNum = 7;  // 20 enemies, scaled up by a counter
    spawner->x[0] = 4;
    world.find("StartButton")->get<StartBut>()->start = true;
    spawner->CreateEnemy();
    char name[24];
    for (int i = 0; i < spawner->enemNum; ++i) {
        Object* enemy = world.find(EnemyNumber::enemy_name(i, name));
        if (i >= enemies) {
            world.destroy(*enemy);
            continue;
        }
        enemy->get<Turner>()->speed = 0;
        enemy->set_position({4.0f + static_cast<float>(i % 10) * 0.5f, 0, 110.0f + static_cast<float>(i / 10) * 0.5f});
        enemy->get<EnemyHealth>()->LevelOneEnemyHealth = 1e9f;  // nobody dies mid-benchmark
    }
    const char* kinds[] = {"Towers/Normal", "Towers/Range", "Towers/Multi", "Towers/tesla"};
    Object* all_towers = world.find("AllTowers");
    for (int t = 0; t < towers; ++t) {
        Object* original = world.resources().load_template(kinds[t % 4]);
        float angle = static_cast<float>(t) * 6.2831853f / static_cast<float>(towers);
        Object* tower = world.spawn(*original, {6.5f + 7 * std::cos(angle), 0.4f, 111.0f + 7 * std::sin(angle)},
                                    quat(1, 0, 0, 0), all_towers);
        tower->set_name("T" + std::to_string(t));
        if (auto* k = tower->get<KuleHit>()) k->Range = 50;
        if (auto* m = tower->get<MultipleTower>()) m->Range = 50;
        if (auto* e = tower->get<Electric>()) e->Range = 50;
    }
    for (int i = 0; i < 120; ++i) engine.frame();  // first frames, warm pools, every tower firing

    std::uint64_t before = allocations();
    for (auto _ : state) engine.frame();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations() - before), benchmark::Counter::kAvgIterations);
    state.counters["towers"] = towers;
    state.counters["enemies"] = enemies;
}
BENCHMARK(BM_BattleFrameWithEveryTowerFiring)
    ->Args({40, 100})
    ->Args({20, 50})
    ->Args({40, 50})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace sg::bench
