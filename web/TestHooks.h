#pragma once
// What the browser tests ask the running game, through functions the page's script may call: the
// scene as JSON (the headless runner's dump), where an object is on the page (to know where to
// tap), the camera's place and heading, and the drawn picture read back from the canvas. The player
// never needs them.
#include "frontend/InputMapper.h"

namespace sg {
class Engine;
}

namespace sg::web {

void set_hooks(Engine* engine, const frontend::WindowSize* size);
// After a frame is drawn: reads the picture back when a test asked for it.
void take_probe_if_asked(const frontend::WindowSize& size);

}  // namespace sg::web
