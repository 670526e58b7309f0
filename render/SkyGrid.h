#pragma once
// The sky's gradient as a grid of screen-space points, each coloured as the sky is in that
// direction (from the horizon's colour to the top's by how high the view ray points). The
// rasteriser blends the colours between the points, so the sky is drawn by the program the meshes
// are drawn with, and a first start compiles no shaders of its own for it. The rows lie close
// where the colour bends (just above the horizon) and far apart where it runs straight, so the
// blend stays within a fraction of a colour level of the exact colour at every pixel.
#include <array>
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/math.h"

namespace sg::render {

struct SkyPoint {
    vec2 clip;  // -1..1 across and up the screen
    vec3 color;
};

class SkyGrid {
public:
    // Lays the grid over the screen's rows from `first_row` (pixels from the bottom) to the top,
    // on a screen of `screen_size` pixels, and colours its points. The rows and columns are
    // chosen again only when the sky would look different (a turn about the vertical does not
    // change it); the colours are worked out every time. Keeps its capacity.
    void build(const glm::mat4& inverse_view_projection, vec2 screen_size, int first_row, vec3 top, vec3 horizon);

    const std::vector<SkyPoint>& points() const { return points_; }  // `columns` a row, bottom row first
    const std::vector<std::uint32_t>& indices() const { return indices_; }  // two triangles a cell
    std::size_t columns() const { return column_xs_.size(); }

private:
    std::vector<SkyPoint> points_;
    std::vector<std::uint32_t> indices_;
    std::vector<float> column_xs_, row_ys_;  // pixels from the bottom-left
    std::vector<float> scratch_;
    // what the layout was chosen for
    std::array<float, 8> shape_{};
    vec2 screen_{0};
    int first_row_ = -1;
    vec3 top_{-1}, horizon_{-1};
};

// The sky's colour where the view ray through `clip` points.
vec3 sky_color(const glm::mat4& inverse_view_projection, vec2 clip, vec3 top, vec3 horizon);

}  // namespace sg::render
