// The sky's grid blends to the sky's exact colour at every pixel, for the menu's view and for
// steeper, wider and narrower ones, turned or not, and covers just the rows it is asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "render/SkyGrid.h"

namespace sg::render {
namespace {

struct View {
    float field_of_view;  // degrees, vertical
    vec2 screen;
    float pitch;  // degrees, down
    vec3 top, horizon;
};

glm::mat4 inverse_view_projection(const View& view, float yaw = 0.2f) {
    const float pitch = glm::radians(view.pitch);
    const vec3 eye(3, 12, -40), forward(std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch));
    const glm::mat4 projection =
        glm::perspectiveLH_NO(glm::radians(view.field_of_view), view.screen.x / view.screen.y, 0.3f, 400.0f);
    return glm::inverse(projection * glm::lookAtLH(eye, eye + forward, vec3(0, 1, 0)));
}

// What the rasteriser makes of the grid at pixel centre (x, y): the blend over the triangle it lies in.
vec3 blended(const SkyGrid& grid, vec2 screen, float x, float y) {
    const vec2 clip(x / screen.x * 2 - 1, y / screen.y * 2 - 1);
    const std::size_t columns = grid.columns(), rows = grid.points().size() / columns;
    std::size_t c = 0, r = 0;
    while (c + 2 < columns && grid.points()[c + 1].clip.x <= clip.x) ++c;
    while (r + 2 < rows && grid.points()[(r + 1) * columns].clip.y <= clip.y) ++r;
    const SkyPoint& a = grid.points()[r * columns + c];
    const SkyPoint& b = grid.points()[r * columns + c + 1];
    const SkyPoint& d = grid.points()[(r + 1) * columns + c];
    const SkyPoint& e = grid.points()[(r + 1) * columns + c + 1];
    const float u = (clip.x - a.clip.x) / (b.clip.x - a.clip.x), v = (clip.y - a.clip.y) / (d.clip.y - a.clip.y);
    // the cells split along their rising diagonal
    if (u >= v) return a.color + u * (b.color - a.color) + v * (e.color - b.color);
    return a.color + u * (e.color - d.color) + v * (d.color - a.color);
}

TEST(SkyGrid, BlendsToTheExactSkyAtEveryPixelWithFewPoints) {
    const vec3 top(0.28f, 0.47f, 0.78f), horizon(0.80f, 0.86f, 0.90f);
    const std::vector<View> views = {
        {50, {1280, 720}, 12, top, horizon},      // the menu's turning view
        {50, {2400, 1080}, 12, top, horizon},     // the same on a wide phone
        {50, {1280, 720}, -20, top, horizon},     // looking up: all sky
        {75, {1080, 1920}, 5, top, horizon},      // wide-angled, upright
        {30, {800, 480}, 2, vec3(0, 0, 0.2f), vec3(1, 0.9f, 0.6f)},  // narrow, a dusk's far apart colours
    };
    for (const View& view : views) {
        SCOPED_TRACE(testing::Message() << view.screen.x << "x" << view.screen.y << ", pitch " << view.pitch);
        const int first_row = view.pitch < 0 ? 0 : static_cast<int>(view.screen.y * 0.3f);
        SkyGrid grid;
        grid.build(inverse_view_projection(view), view.screen, first_row, view.top, view.horizon);
        const std::size_t laid = grid.points().size();
        // the view turned about the vertical, as the menu's turns: the same sky, so the same rows
        const glm::mat4 inverse = inverse_view_projection(view, 2.5f);
        grid.build(inverse, view.screen, first_row, view.top, view.horizon);
        ASSERT_EQ(grid.points().size(), laid);
        ASSERT_GE(grid.columns(), 2u);
        ASSERT_EQ(grid.points().size() % grid.columns(), 0u);
        EXPECT_LT(grid.points().size(), 3000u);  // a few hundred triangles, not one a pixel
        EXPECT_EQ(grid.indices().size(), (grid.points().size() / grid.columns() - 1) * (grid.columns() - 1) * 6);
        // over the asked rows, edge to edge
        EXPECT_FLOAT_EQ(grid.points().front().clip.x, -1);
        EXPECT_FLOAT_EQ(grid.points()[grid.columns() - 1].clip.x, 1);
        EXPECT_FLOAT_EQ(grid.points().front().clip.y, first_row / view.screen.y * 2 - 1);
        EXPECT_FLOAT_EQ(grid.points().back().clip.y, 1);

        float worst = 0;
        for (int y = first_row; y < static_cast<int>(view.screen.y); ++y) {
            for (int x = y % 5; x < static_cast<int>(view.screen.x); x += 5) {
                const vec2 at(x + 0.5f, y + 0.5f);
                const vec3 exact = sky_color(inverse, at / view.screen * 2.0f - 1.0f, view.top, view.horizon);
                const vec3 off = glm::abs(blended(grid, view.screen, at.x, at.y) - exact) * 255.0f;
                worst = std::max({worst, off.x, off.y, off.z});
            }
        }
        // rounded to a level, a pixel comes out at most one level away, and nearly all exactly
        EXPECT_LT(worst, 0.5f);
    }
}

TEST(SkyGrid, IsEmptyWithNoRowsToCover) {
    const View view{50, {1280, 720}, 12, vec3(0, 0, 1), vec3(1)};
    SkyGrid grid;
    grid.build(inverse_view_projection(view), view.screen, 300, view.top, view.horizon);
    ASSERT_FALSE(grid.points().empty());
    grid.build(inverse_view_projection(view), view.screen, 720, view.top, view.horizon);
    EXPECT_TRUE(grid.points().empty());
    EXPECT_TRUE(grid.indices().empty());
}

}  // namespace
}  // namespace sg::render
