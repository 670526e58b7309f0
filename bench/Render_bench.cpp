// Drawing a full battle offscreen at 1280 x 720 (Mesa's llvmpipe where there is no GPU): frames a
// second, draw calls a frame and allocations a frame; and the time from nothing to the first drawn
// menu frame.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BenchVideo.h"
#include "bench/ThreadTimes.h"
#include "render/GlRenderer.h"
#include "desktop/GameStart.h"
#include "desktop/Window.h"
#include "economy/HitPoint.h"
#include "enemies/EnemyHealth.h"
#include "enemies/Turner.h"
#include "engine/Engine.h"
#include "game_registry.h"
#include "platform/physics.h"
#include "platform/rendering.h"

namespace sg::bench {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

// The battle scene with 100 enemies on the road, 40 towers on the grass and the three special
// powers raining 300 copies.
struct FullBattle {
    FullBattle() {
        options.memory_store = true;
        options.messages = &messages;
        options.screen_size = vec2(kWidth, kHeight);
        engine = std::make_unique<Engine>(options, register_game_components);
        engine->start(1);
        engine->frame();
        World& world = engine->world();
        Object* enemy = world.resources().load_template("Enemy");
        Object* enemies = world.find("AllEnemies");
        for (int i = 0; i < 100; ++i) {
            // along the first legs of the road, two abreast
            vec3 at(1.52f + (i % 2) * 0.6f, 0, 101.6f + static_cast<float>(i / 2) * 0.35f);
            Object* spawned = world.spawn(*enemy, at, quat(1, 0, 0, 0), enemies);
            // alive and standing still: the benchmark draws them, the battle benchmark walks them
            spawned->get<EnemyHealth>()->Health(1000);
            spawned->get<Turner>()->speed = 0;
            if (Object* look = spawned->find_child(std::to_string(i % 23))) look->set_active(true);
            walking.push_back(spawned);
        }
        // the four kinds in turn, at every level, with their models
        const char* kinds[4] = {"Towers/Normal", "Towers/Range", "Towers/Multi", "Towers/tesla"};
        Object* towers = world.find("AllTowers");
        for (int i = 0; i < 40; ++i) {
            Object* original = world.resources().load_template(kinds[i % 4]);
            const vec3 at(-6.0f + static_cast<float>(i % 10) * 3.0f, 0, 98.0f + static_cast<float>(i / 10) * 7.0f);
            built.push_back(world.spawn(*original, at, quat(1, 0, 0, 0), towers));
            if (Object* top = built.back()->find_child("Top")) tops.push_back(top);
        }
        // the three powers' rains at once: 100 falling copies of each, with their flight sparks
        const char* powers[3] = {"Powers/FlameBall", "Powers/Rock", "Powers/Thunder"};
        for (int i = 0; i < 300; ++i) {
            Object* original = world.resources().load_template(powers[i % 3]);
            const vec3 at(-5.0f + static_cast<float>(i % 30), 2.0f + static_cast<float>(i % 7), 100.0f + static_cast<float>(i / 30) * 2.4f);
            Object* copy = world.spawn(*original, at, original->rotation());
            copy->get<Body>()->use_gravity = false;  // the benchmark moves them itself
            falling.push_back(copy);
        }
        engine->frame();  // the world's frame time stays at 1/60 s for the particles
        // levels after the towers' first frame, which reads theirs from the save; one more frame
        // shows each its level's base
        for (std::size_t i = 0; i < built.size(); ++i)
            built[i]->get<HitPoint>()->currentLevel = static_cast<HitPoint::Level>(i / 4 % 3);
        engine->frame();
    }
    // One frame of motion: the falling copies drop, and, as in a wave, every enemy moves and every
    // tower's top turns (each a little to and fro, so the scene stays as it was set up): a frame
    // where they stood still would spare the renderer work that no frame of a wave spares it.
    void step() {
        for (Object* spark : falling) {
            vec3 p = spark->position();
            p.y = p.y < 0.2f ? 8.0f : p.y - 0.05f;
            spark->set_position(p);
        }
        ++frame;
        const float sway = std::sin(static_cast<float>(frame) * 0.2f);
        for (Object* enemy : walking) enemy->translate(vec3(0, 0, 0.01f * sway));
        for (Object* top : tops) top->set_local_rotation(glm::angleAxis(0.3f * sway, vec3(0, 1, 0)));
    }
    std::ostringstream messages;
    EngineOptions options;
    std::unique_ptr<Engine> engine;
    std::vector<Object*> falling;
    std::vector<Object*> built;
    std::vector<Object*> walking;
    std::vector<Object*> tops;
    int frame = 0;
};

// Draws `warm_frames` frames before the timed ones, each waited for, as a window's swap waits:
// frames queued without a wait can fill all 64 of the software rasteriser's scenes, after which it
// makes every new scene wait for its first, in every frame after.
void render_full_battle(benchmark::State& state, int warm_frames) {
    start_video_once();
    desktop::Window window("bench", kWidth, kHeight, false);
    std::ostringstream warnings;
    render::GlRenderer renderer(warnings);
    render::OffscreenTarget target(kWidth, kHeight);
    FullBattle battle;
    const vec2 screen(kWidth, kHeight);
    render::FrameStats stats;
    for (int i = 0; i < warm_frames; ++i) {
        battle.step();
        target.bind();
        stats = renderer.render(battle.engine->world(), screen, std::nullopt);
        glFinish();
    }
    const ThreadTimes cpu_before = thread_times();
    const std::uint64_t before = allocations();
    for (auto _ : state) {
        battle.step();
        target.bind();
        stats = renderer.render(battle.engine->world(), screen, std::nullopt);
        glFinish();  // the frame is drawn, not only queued
    }
    const std::uint64_t made = allocations() - before;
    // where the time goes: the drawing thread (with any other of the process, idle by now) shades
    // the corners and bins the triangles before the rasteriser's threads fill them, so a frame
    // takes about the first plus the second over the number of rasteriser threads
    const ThreadTimes cpu_after = thread_times();
    const auto per_frame = [&](double ms) { return ms / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1)); };
    state.counters["draw_thread_ms"] = per_frame(cpu_after.other_ms - cpu_before.other_ms);
    state.counters["rasteriser_ms"] = per_frame(cpu_after.rasteriser_ms - cpu_before.rasteriser_ms);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = static_cast<double>(stats.draw_calls);
    state.counters["instances"] = static_cast<double>(stats.mesh_instances);
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["shadow_triangles"] = static_cast<double>(stats.shadow_triangles);
    state.counters["particles"] = static_cast<double>(stats.particles);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(made), benchmark::Counter::kAvgIterations);
}
// Warm: the particles reach their steady count, the buffers their size, the labels' textures their
// cache.
void BM_RenderFullBattle(benchmark::State& state) { render_full_battle(state, 90); }
BENCHMARK(BM_RenderFullBattle)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// One frame after the given number of warm ones, for an instruction counter (scripts/count-render-work.sh):
// the difference between two runs is the work of the frames between, the same on a busy host as on
// a quiet one, where the timed run above moves with the host's speed.
void BM_RenderFullBattleWork(benchmark::State& state) { render_full_battle(state, static_cast<int>(state.range(0))); }
BENCHMARK(BM_RenderFullBattleWork)->ArgName("warm_frames")->Arg(60)->Arg(80)->Iterations(1)->Unit(benchmark::kMillisecond);

// A game started as a player starts it, with its menu's first frame drawn.
desktop::GameStart start_on_the_menu(std::ostringstream& messages, std::ostringstream& warnings) {
    EngineOptions options;
    options.memory_store = true;
    options.messages = &messages;
    options.screen_size = vec2(kWidth, kHeight);
    desktop::GameStart start = desktop::start_game(options, register_game_components, {"bench", kWidth, kHeight, false}, warnings);
    start.engine->start(0);
    start.engine->frame();
    start.renderer->render(start.engine->world(), vec2(kWidth, kHeight), std::nullopt);
    glFinish();
    return start;
}

// From no window to the first menu frame drawn, as the game starts: the window and GL context beside
// the scene checks, the shaders, the font, the models and the first frame (SDL's video itself is up
// already); not the closing down after it. Argument 1 turns Mesa's shader cache off: a first start
// on a new machine (or after a driver update), when the software rasteriser compiles every shader
// variant the frame needs.
void BM_StartToFirstMenuFrame(benchmark::State& state) {
    start_video_once();
    const bool no_shader_cache = state.range(0) != 0;
    if (no_shader_cache) setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        std::ostringstream messages, warnings;
        desktop::GameStart start = start_on_the_menu(messages, warnings);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
    if (no_shader_cache) unsetenv("MESA_SHADER_CACHE_DISABLE");
}
BENCHMARK(BM_StartToFirstMenuFrame)->ArgName("no_shader_cache")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// From the menu to the battle's first frame drawn: the scene's load and whatever the menu's frames
// did not compile (the pictured meshes', the radial fill's programs, unless the menu's later frames
// built them ahead). Also reports the longest of the menu's later frames.
void BM_FirstBattleFrameAfterTheMenu(benchmark::State& state) {
    start_video_once();
    const bool no_shader_cache = state.range(0) != 0;
    const int menu_frames = static_cast<int>(state.range(1));
    double longest_menu_frame = 0;
    if (no_shader_cache) setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    for (auto _ : state) {
        std::ostringstream messages, warnings;
        desktop::GameStart start = start_on_the_menu(messages, warnings);
        // the menu's later frames, each building at most one of the programs the menu does not draw with
        for (int frame = 1; frame < menu_frames; ++frame) {
            const auto menu_begin = std::chrono::steady_clock::now();
            start.engine->frame();
            start.renderer->render(start.engine->world(), vec2(kWidth, kHeight), std::nullopt);
            glFinish();
            longest_menu_frame = std::max(longest_menu_frame,
                                          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - menu_begin).count());
        }
        const auto begin = std::chrono::steady_clock::now();
        start.engine->start(1);
        start.engine->frame();
        start.renderer->render(start.engine->world(), vec2(kWidth, kHeight), std::nullopt);
        glFinish();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
    state.counters["longest_menu_frame_ms"] = longest_menu_frame;
    if (no_shader_cache) unsetenv("MESA_SHADER_CACHE_DISABLE");
}
// menu_frames 1: the battle straight after the menu's first frame, before anything was built ahead
// (the battle's first frame then also builds one ahead itself, as the second frame drawn); 8: after
// the menu's later frames have built them all
BENCHMARK(BM_FirstBattleFrameAfterTheMenu)
    ->ArgNames({"no_shader_cache", "menu_frames"})
    ->Args({0, 1})
    ->Args({0, 8})
    ->Args({1, 1})
    ->Args({1, 8})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

}  // namespace
}  // namespace sg::bench
