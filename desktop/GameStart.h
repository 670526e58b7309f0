#pragma once
// The desktop game's start: the engine (which checks every scene and template) and the window with
// its GL context and renderer. Opening the first window loads the GL driver, which takes longer than
// the checks, so the two run side by side. The window stays hidden until the checks pass: a broken
// scene file is still one line and no flash of a window.
#include <iosfwd>
#include <memory>

#include "desktop/Window.h"
#include "engine/Engine.h"
#include "render/GlRenderer.h"

namespace sg::desktop {

struct WindowSpec {
    const char* title = "Spireguard";
    int width = 1280, height = 720;  // SDL's units (points)
    bool vsync = true;
};

struct GameStart {
    // declared in the order they are made; they end the other way round (the renderer while its
    // GL context is still there, the engine last)
    std::unique_ptr<Engine> engine;
    std::unique_ptr<SdlVideo> video;  // none when SDL's video was up already
    std::unique_ptr<Window> window;
    std::unique_ptr<render::GlRenderer> renderer;
};

// Throws what the engine throws for a broken asset (first, when the window fails as well), else
// WindowError or GlError for the window and its renderer. `warnings` gets the renderer's while the
// engine may write to its own messages stream: they are written at the same time, so they are
// either two streams or a standard one (std::cerr).
GameStart start_game(const EngineOptions& options, RegisterComponents register_game, const WindowSpec& window,
                     std::ostream& warnings);

}  // namespace sg::desktop
