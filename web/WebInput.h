#pragma once
// The page's touch, mouse and key events (Emscripten's html5 callbacks on the canvas) fed to the
// shared input mapping. Touches are taken from the browser (no scrolling, zooming or text
// selection under the fingers, no mouse events made up from them); keys go to the game only for
// W A S D R, so the browser's own keys keep working.
#include "frontend/InputMapper.h"
#include "platform/input.h"

namespace sg::web {

class WebInput {
public:
    // Listens on the element `canvas` (a CSS selector) and the window's keys; feeds `input`.
    WebInput(const char* canvas, Input& input);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    frontend::InputMapper& mapper() { return mapper_; }
    Input& input() { return input_; }
    // The canvas in CSS pixels and in drawn pixels.
    void set_size(const frontend::WindowSize& size) { mapper_.set_window_size(size); }
    vec2 pixel_of(long css_x, long css_y) const;

private:
    const char* canvas_;
    Input& input_;
    frontend::InputMapper mapper_;
};

}  // namespace sg::web
