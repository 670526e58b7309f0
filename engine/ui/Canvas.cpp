#include <algorithm>
#include <cmath>

#include "platform/fields.h"
#include "platform/ui.h"

namespace sg {

namespace {

void place_rects_below(Object& object) {
    for (Object* child : object.children()) {
        // parents first: a child's anchors are read against its parent's rectangle
        if (ScreenRect* rect = child->get<ScreenRect>()) rect->place();
        place_rects_below(*child);
    }
}

}  // namespace

vec2 Canvas::safe_size() const {
    return screen_size_ - vec2(insets_.x + insets_.z, insets_.y + insets_.w);
}

float Canvas::scale_factor() const {
    // before the first fit, or for a minimised window, there is nothing sensible to scale by
    if (screen_size_.x <= 0 || screen_size_.y <= 0 || reference_resolution.x <= 0 || reference_resolution.y <= 0)
        return 1;
    if (unit_mm > 0) {
        // the largest scale at which the whole reference resolution still fits the safe area, so
        // that a layout made for it holds on every shape; smaller where the screen's density says
        // a unit would otherwise grow past its length under the finger
        const vec2 fit = safe_size() / reference_resolution;
        const float scale = std::min(fit.x, fit.y);
        return pixels_per_mm_ > 0 ? std::min(scale, unit_mm * pixels_per_mm_) : scale;
    }
    float by_width = std::log2(screen_size_.x / reference_resolution.x);
    float by_height = std::log2(screen_size_.y / reference_resolution.y);
    // blending in log space keeps a 2x wider and 2x shorter screen at scale 1 when matching halfway
    float blended = by_width + (by_height - by_width) * match_width_or_height;
    return std::pow(2.0f, blended);
}

vec2 Canvas::size() const { return safe_size() / scale_factor(); }

void Canvas::fit_to_screen(vec2 screen_size, vec4 safe_insets, float pixels_per_mm) {
    // ScreenRect::place keeps each anchored position exactly, so re-placing every rectangle after
    // the canvas changed size leaves the layout's numbers as the scene wrote them
    screen_size_ = screen_size;
    pixels_per_mm_ = pixels_per_mm > 0 ? pixels_per_mm : 0;
    // insets that leave nothing of the screen are ignored rather than turned inside out
    insets_ = glm::max(safe_insets, vec4(0));
    if (insets_.x + insets_.z >= screen_size.x || insets_.y + insets_.w >= screen_size.y) insets_ = vec4(0);
    float scale = scale_factor();
    Object& canvas = object();
    const vec2 safe_low(insets_.x, insets_.y);
    const vec2 safe_high = screen_size - vec2(insets_.z, insets_.w);
    canvas.set_local_position(vec3((safe_low + safe_high) * 0.5f, 0));
    canvas.set_local_scale(vec3(scale, scale, 1));
    place_rects_below(canvas);
}

void Canvas::on_create() {
    const Screen& screen = scene().screen();
    fit_to_screen(screen.size(), screen.safe_area(), screen.pixels_per_mm());
}

void Canvas::describe(Fields<Canvas>& f) {
    f.field("reference_resolution", &Canvas::reference_resolution);
    f.field("match_width_or_height", &Canvas::match_width_or_height);
    f.field("sort_order", &Canvas::sort_order);
    f.field("unit_mm", &Canvas::unit_mm);
    f.field("modal", &Canvas::modal);
}

SG_COMPONENT(Canvas)

}  // namespace sg
