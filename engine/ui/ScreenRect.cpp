#include "platform/fields.h"
#include "platform/ui.h"

namespace sg {

namespace {

struct ParentFrame {
    vec2 size{0};
    vec2 pivot{0.5f};
};

// A canvas is checked first: its rectangle is the screen, whatever a rect on the same object says.
ParentFrame parent_frame(const Object& object) {
    ParentFrame frame;
    const Object* parent = object.parent();
    if (!parent) return frame;
    if (const Canvas* canvas = parent->get<Canvas>()) {
        frame.size = canvas->size();
    } else if (const ScreenRect* rect = parent->get<ScreenRect>()) {
        frame.size = rect->rect_size();
        frame.pivot = rect->pivot;
    }
    return frame;
}

}  // namespace

vec2 ScreenRect::anchor_reference() const {
    ParentFrame frame = parent_frame(object());
    vec2 anchor_point = anchor_min + (anchor_max - anchor_min) * pivot;
    return (anchor_point - frame.pivot) * frame.size;
}

vec2 ScreenRect::rect_size() const { return (anchor_max - anchor_min) * parent_frame(object()).size + size_delta; }

void ScreenRect::place() {
    // setting the local position makes this rect follow it; keeping our own copy avoids the
    // rounding of (reference + anchored) - reference creeping into the stored value
    const vec2 kept = anchored_position;
    const vec3 local = object().local_position();
    object().set_local_position(vec3(anchor_reference() + kept, local.z));
    anchored_position = kept;
}

void ScreenRect::set_anchored_position(vec2 position) {
    anchored_position = position;
    place();
}

void ScreenRect::follow_local_position() { anchored_position = vec2(object().local_position()) - anchor_reference(); }

void ScreenRect::screen_bounds(vec2& low, vec2& high) const {
    const vec2 pivot_on_screen(object().position());
    const vec2 extent = rect_size() * vec2(object().lossy_scale());
    const vec2 a = pivot_on_screen - pivot * extent;
    const vec2 b = pivot_on_screen + (vec2(1) - pivot) * extent;
    // a mirrored control (negative scale) still has a low and a high corner
    low = glm::min(a, b);
    high = glm::max(a, b);
}

void ScreenRect::describe(Fields<ScreenRect>& f) {
    f.field("anchor_min", &ScreenRect::anchor_min);
    f.field("anchor_max", &ScreenRect::anchor_max);
    f.field("pivot", &ScreenRect::pivot);
    f.field("size_delta", &ScreenRect::size_delta);
    f.field("anchored_position", &ScreenRect::anchored_position);
}

SG_COMPONENT(ScreenRect)

}  // namespace sg
