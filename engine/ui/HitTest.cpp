#include "engine/ui/HitTest.h"

#include "platform/ui.h"

namespace sg {

namespace {

bool catches_pointer(const Object& object) {
    for (const auto& component : object.components())
        if (auto* graphic = dynamic_cast<const Graphic*>(component.get()); graphic && graphic->raycast_target)
            return true;
    return false;
}

bool rect_holds(const Object& object, vec2 point) {
    const ScreenRect* rect = object.get<ScreenRect>();
    if (!rect) return false;
    vec2 low, high;
    rect->screen_bounds(low, high);
    return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y;
}

// Later in the walk is drawn later, so the last match is the one on top.
void last_hit_in(Object& object, vec2 point, Object*& hit) {
    if (!object.active()) return;  // a hidden object hides its whole subtree
    if (catches_pointer(object) && rect_holds(object, point)) hit = &object;
    for (Object* child : object.children()) last_hit_in(*child, point, hit);
}

struct TopHit {
    Object* object = nullptr;
    int sort_order = 0;
};

// Canvases may sit below plain objects; each canvas is one drawing layer with its own tree.
void search_canvases(Object& object, vec2 point, TopHit& top) {
    if (!object.active()) return;
    if (const Canvas* canvas = object.get<Canvas>()) {
        Object* hit = nullptr;
        last_hit_in(object, point, hit);
        // a canvas met later with the same order is drawn over the earlier one
        if (hit && (!top.object || canvas->sort_order >= top.sort_order)) top = {hit, canvas->sort_order};
        return;
    }
    for (Object* child : object.children()) search_canvases(*child, point, top);
}

}  // namespace

Object* topmost_control_at(const std::vector<Object*>& roots, vec2 screen_position) {
    TopHit top;
    for (Object* root : roots) search_canvases(*root, screen_position, top);
    return top.object;
}

}  // namespace sg
