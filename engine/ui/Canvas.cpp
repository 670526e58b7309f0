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

float Canvas::scale_factor() const {
    // before the first fit, or for a minimised window, there is nothing sensible to scale by
    if (screen_size_.x <= 0 || screen_size_.y <= 0 || reference_resolution.x <= 0 || reference_resolution.y <= 0)
        return 1;
    float by_width = std::log2(screen_size_.x / reference_resolution.x);
    float by_height = std::log2(screen_size_.y / reference_resolution.y);
    // blending in log space keeps a 2x wider and 2x shorter screen at scale 1 when matching halfway
    float blended = by_width + (by_height - by_width) * match_width_or_height;
    return std::pow(2.0f, blended);
}

vec2 Canvas::size() const { return screen_size_ / scale_factor(); }

void Canvas::fit_to_screen(vec2 screen_size) {
    // ScreenRect::place keeps each anchored position exactly, so re-placing every rectangle after
    // the canvas changed size leaves the layout's numbers as the scene wrote them
    screen_size_ = screen_size;
    float scale = scale_factor();
    Object& canvas = object();
    canvas.set_local_position(vec3(screen_size * 0.5f, 0));
    canvas.set_local_scale(vec3(scale, scale, 1));
    place_rects_below(canvas);
}

void Canvas::describe(Fields<Canvas>& f) {
    f.field("reference_resolution", &Canvas::reference_resolution);
    f.field("match_width_or_height", &Canvas::match_width_or_height);
    f.field("sort_order", &Canvas::sort_order);
}

SG_COMPONENT(Canvas)

}  // namespace sg
