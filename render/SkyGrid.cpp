#include "render/SkyGrid.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace sg::render {

namespace {

// Within this much of a colour level (of 255) the blend is as good as the exact colour.
constexpr float kTolerance = 0.25f / 255.0f;

vec3 gradient(vec3 direction, vec3 top, vec3 horizon) {
    const float rise = std::clamp(glm::normalize(direction).y * 1.6f, 0.0f, 1.0f);
    return glm::mix(horizon, top, std::sqrt(rise));
}

vec3 ray(const glm::mat4& inverse, vec2 clip) {
    const vec4 far = inverse * vec4(clip, 1, 1), near = inverse * vec4(clip, -1, 1);
    return vec3(far) / far.w - vec3(near) / near.w;
}

// The view ray is linear across the screen (a perspective's near and far points each divide by a
// w that is the same all over it), so three corners give it everywhere.
struct Rays {
    vec3 at_bottom_left, across, up;  // across and up: over the whole screen
    vec2 screen;
    Rays(const glm::mat4& inverse, vec2 screen_size) : screen(screen_size) {
        at_bottom_left = ray(inverse, vec2(-1, -1));
        across = ray(inverse, vec2(1, -1)) - at_bottom_left;
        up = ray(inverse, vec2(-1, 1)) - at_bottom_left;
    }
    // `x`, `y`: pixels from the bottom-left corner
    vec3 at(float x, float y) const { return at_bottom_left + across * (x / screen.x) + up * (y / screen.y); }
    // How high each ray points depends on these alone: a turn about the vertical leaves them be.
    std::array<float, 8> shape() const {
        const float length = glm::length(at_bottom_left);
        const vec3 a = at_bottom_left / length, b = across / length, c = up / length;
        return {a.y, b.y, c.y, glm::dot(a, b), glm::dot(a, c), glm::dot(b, b), glm::dot(b, c), glm::dot(c, c)};
    }
};

bool near_enough(vec3 blended, vec3 exact) {
    const vec3 off = glm::abs(blended - exact);
    return std::max({off.x, off.y, off.z}) <= kTolerance;
}

bool same_shape(const std::array<float, 8>& a, const std::array<float, 8>& b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i] - b[i]) > 1e-6f) return false;
    return true;
}

}  // namespace

vec3 sky_color(const glm::mat4& inverse_view_projection, vec2 clip, vec3 top, vec3 horizon) {
    return gradient(ray(inverse_view_projection, clip), top, horizon);
}

void SkyGrid::build(const glm::mat4& inverse_view_projection, vec2 screen_size, int first_row, vec3 top, vec3 horizon) {
    points_.clear();
    const float width = screen_size.x, height = screen_size.y;
    const float bottom = static_cast<float>(std::clamp(first_row, 0, static_cast<int>(height)));
    if (width < 1 || height - bottom < 1) {
        indices_.clear();
        column_xs_.clear();
        row_ys_.clear();
        first_row_ = -1;
        return;
    }
    const Rays rays(inverse_view_projection, screen_size);
    const auto exact = [&](float x, float y) { return gradient(rays.at(x, y), top, horizon); };
    const std::array<float, 8> shape = rays.shape();
    const bool same_layout = first_row == first_row_ && screen_size == screen_ && top == top_ && horizon == horizon_ &&
                             same_shape(shape, shape_);
    if (!same_layout) {
        shape_ = shape;
        screen_ = screen_size;
        first_row_ = first_row;
        top_ = top;
        horizon_ = horizon;

        // Columns: as many, evenly spaced, as keep the blend across a row close at the pixels
        // between them (checked at the middle of each span, on rows from the horizon up).
        std::vector<float>& check_rows = scratch_;
        check_rows.clear();
        for (float y : {bottom + 0.5f, bottom + 1.5f, bottom + 3.5f}) check_rows.push_back(std::min(y, height - 0.5f));
        for (int i = 1; i <= 8; ++i) check_rows.push_back(bottom + (height - bottom) * static_cast<float>(i) / 8.0f - 0.5f);
        std::size_t spans = 8;
        for (; spans < 256; spans *= 2) {
            const float step = width / static_cast<float>(spans);
            bool good = true;
            for (float y : check_rows) {
                for (std::size_t i = 0; i < spans && good; ++i) {
                    const float left = step * static_cast<float>(i), right = left + step;
                    const float middle = std::floor((left + right) * 0.5f) + 0.5f;
                    good = near_enough(glm::mix(exact(left, y), exact(right, y), (middle - left) / step), exact(middle, y));
                }
            }
            if (good) break;
        }
        const float column_step = width / static_cast<float>(spans);
        column_xs_.clear();
        for (std::size_t i = 0; i < spans; ++i) column_xs_.push_back(column_step * static_cast<float>(i));
        column_xs_.push_back(width);

        // Rows: from the bottom edge, each as far up as the blend between it and the row below
        // stays close at every pixel row between them (checked at each column and between each
        // two), at pixel centres so that the exact colours are where pixels read them, and the
        // top edge last.
        const int centres = static_cast<int>(height - bottom);
        const auto row_at = [&](int k) {
            return k < 0 ? bottom : k >= centres ? height : bottom + static_cast<float>(k) + 0.5f;
        };
        std::vector<float>& check_xs = scratch_;
        check_xs.clear();
        for (std::size_t i = 0; i <= 2 * spans; ++i)
            check_xs.push_back(std::clamp(column_step * 0.5f * static_cast<float>(i), 0.5f, width - 0.5f));
        const auto spans_well = [&](int from, int to) {
            const float low = row_at(from), high = row_at(to);
            for (float x : check_xs) {
                const vec3 a = exact(x, low), b = exact(x, high);
                for (int k = from + 1; k < to; ++k) {
                    const float y = row_at(k);
                    if (!near_enough(glm::mix(a, b, (y - low) / (high - low)), exact(x, y))) return false;
                }
            }
            return true;
        };
        row_ys_.clear();
        row_ys_.push_back(bottom);
        for (int row = -1; row < centres;) {
            int step = 1;
            while (row + step < centres && spans_well(row, std::min(row + 2 * step, centres))) step *= 2;
            row = std::min(row + step, centres);
            row_ys_.push_back(row_at(row));
        }

        indices_.clear();
        const auto columns = static_cast<std::uint32_t>(column_xs_.size());
        for (std::uint32_t r = 0; r + 1 < row_ys_.size(); ++r) {
            for (std::uint32_t c = 0; c + 1 < columns; ++c) {
                const std::uint32_t a = r * columns + c, b = a + 1, d = a + columns, e = d + 1;
                indices_.insert(indices_.end(), {a, b, e, a, e, d});
            }
        }
    }
    for (float y : row_ys_)
        for (float x : column_xs_) points_.push_back({vec2(x / width * 2.0f - 1.0f, y / height * 2.0f - 1.0f), exact(x, y)});
}

}  // namespace sg::render
