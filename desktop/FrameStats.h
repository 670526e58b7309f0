#pragma once
// What one drawn frame cost the GL: read by the benchmark and the tests.
#include <cstddef>

namespace sg::desktop {

struct FrameStats {
    std::size_t draw_calls = 0;
    std::size_t mesh_instances = 0;
    std::size_t particles = 0;
    std::size_t canvas_quads = 0;
};

}  // namespace sg::desktop
