#pragma once
// Which screen control catches the pointer: the one drawn on top among the shown controls that
// take part in hit tests.
#include <vector>

#include "platform/math.h"
#include "platform/scene.h"

namespace sg {

// Walks the canvases under `roots` in drawing order (roots in order, children in child order,
// higher sort_order on top) and returns the last shown object drawn whose Graphic catches the
// pointer and whose rectangle holds the point (edges included), or null.
Object* topmost_control_at(const std::vector<Object*>& roots, vec2 screen_position);

}  // namespace sg
