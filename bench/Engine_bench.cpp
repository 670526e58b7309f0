// Engine costs that every frame of a battle pays: finding objects by name, routines that end at
// once, and a frame of many objects with per-frame calls.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/AllocationCounter.h"
#include "tests/engine/TestWorld.h"

namespace sg::bench {
namespace {

using sg::testing::TestWorld;

class Spinner : public Component {
public:
    float angle = 0;
    int checks = 0;
    void on_frame() override {
        angle += scene().time().delta() * 90;
        start_routine(check());  // as an enemy starts its slow and poison checks every frame
    }
    Routine check() {
        if (slowed) co_await wait_seconds(2);
        ++checks;
    }
    bool slowed = false;
    static const TypeInfo& static_type();
    static void describe(Fields<Spinner>&) {}
};
SG_COMPONENT(Spinner)

// 2,000 objects: 20 parents of 100 children each, like "AllEnemies/Enemy(i)".
void build_crowd(TestWorld& tw, bool with_spinners) {
    for (int p = 0; p < 20; ++p) {
        Object* parent = tw.world->create("Group" + std::to_string(p));
        for (int i = 0; i < 99; ++i) {
            Object* child = tw.world->create("Enemy(" + std::to_string(i) + ")", parent);
            if (with_spinners) child->add<Spinner>();
        }
    }
}

void BM_FindByName(benchmark::State& state) {
    TestWorld tw;
    build_crowd(tw, false);
    int i = 0;
    char name[32];
    for (auto _ : state) {
        std::snprintf(name, sizeof name, "Enemy(%d)", i++ % 99);
        benchmark::DoNotOptimize(tw.world->find(name));
    }
}
BENCHMARK(BM_FindByName);

void BM_FindByPath(benchmark::State& state) {
    TestWorld tw;
    build_crowd(tw, false);
    int i = 0;
    char path[48];
    for (auto _ : state) {
        std::snprintf(path, sizeof path, "Group19/Enemy(%d)", i++ % 99);
        benchmark::DoNotOptimize(tw.world->find(path));
    }
}
BENCHMARK(BM_FindByPath);

void BM_RoutineThatEndsAtOnce(benchmark::State& state) {
    TestWorld tw;
    Object* object = tw.world->create("Enemy(0)");
    auto& spinner = object->add<Spinner>();
    spinner.start_routine(spinner.check());  // warms the frame pool
    std::uint64_t before = allocations();
    for (auto _ : state) benchmark::DoNotOptimize(spinner.start_routine(spinner.check()));
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(allocations() - before),
                                                       benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RoutineThatEndsAtOnce);

void BM_FrameOf2000ObjectsWithPerFrameCalls(benchmark::State& state) {
    TestWorld tw;
    build_crowd(tw, true);
    tw.step(5);  // first frames and warm pools
    std::uint64_t before = allocations();
    for (auto _ : state) tw.step();
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations() - before),
                                                        benchmark::Counter::kAvgIterations);
    state.counters["objects"] = static_cast<double>(tw.world->object_count());
}
BENCHMARK(BM_FrameOf2000ObjectsWithPerFrameCalls)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sg::bench

BENCHMARK_MAIN();
