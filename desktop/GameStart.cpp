#include "desktop/GameStart.h"

#include <SDL.h>

#include <exception>
#include <future>

namespace sg::desktop {

GameStart start_game(const EngineOptions& options, RegisterComponents register_game, const WindowSpec& spec,
                     std::ostream& warnings) {
    // the engine touches neither SDL nor GL: it is built on a thread of its own while this one
    // opens the window (SDL's video stays on the thread that started it)
    std::future<std::unique_ptr<Engine>> engine =
        std::async(std::launch::async, [&options, register_game] { return std::make_unique<Engine>(options, register_game); });
    GameStart start;
    try {
        // a process that keeps SDL's video up across several starts (the benchmarks) started it already
        if (!SDL_WasInit(SDL_INIT_VIDEO)) start.video = std::make_unique<SdlVideo>();
        start.window = std::make_unique<Window>(spec.title, spec.width, spec.height, spec.vsync, /*hidden=*/true);
        start.renderer = std::make_unique<render::GlRenderer>(warnings);
    } catch (...) {
        // a broken scene is what the player should hear of first, as when it was checked alone
        const std::exception_ptr window_failure = std::current_exception();
        engine.get();
        std::rethrow_exception(window_failure);
    }
    start.engine = engine.get();
    start.window->show();
    return start;
}

}  // namespace sg::desktop
