#pragma once
// What one drawn frame cost the GL: read by the benchmark and the tests.
#include <cstddef>

namespace sg::render {

struct FrameStats {
    std::size_t draw_calls = 0;
    std::size_t mesh_instances = 0;  // in view: the rest are left out before drawing
    std::size_t triangles = 0;       // of the 3D scene: meshes, line strips and particles
    std::size_t shadow_triangles = 0;  // drawn into the sun's shadow map
    std::size_t particles = 0;
    std::size_t canvas_quads = 0;
};

}  // namespace sg::render
