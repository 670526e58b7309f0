#include "tutorial/PopUpPlacer.h"

#include <algorithm>
#include <cmath>

#include "platform/fields.h"
#include "platform/ui.h"

namespace sg {

namespace {

const Canvas* canvas_of(const Object& object) {
    for (const Object* at = &object; at; at = at->parent())
        if (const Canvas* canvas = at->get<Canvas>()) return canvas;
    return nullptr;
}

}  // namespace

void PopUpPlacer::on_frame() {
    for (const ObjectRef& popUp : popUps)
        if (Object* shown = popUp.get(); shown && shown->active()) place(*shown);
}

void PopUpPlacer::place(Object& popUp) {
    ScreenRect* rect = popUp.get<ScreenRect>();
    const ScreenRect* area = popUp.parent() ? popUp.parent()->get<ScreenRect>() : nullptr;
    const Canvas* canvas = canvas_of(popUp);
    if (!rect || !area || !canvas || rows.empty()) return;
    const float scale = canvas->scale_factor();
    vec2 low, high;
    area->screen_bounds(low, high);
    const vec2 middle = (low + high) * 0.5f;
    const vec2 half = rect->size_delta * scale * 0.5f;
    const float margin = gap * scale;

    for (float row : rows) {
        const float y = middle.y + row * scale;
        blocked_.clear();
        for (const ObjectRef& ref : obstacles) block(ref.get(), vec2(0), y, half.y, margin, low, high);
        // the arrow bounces up and down: the pop-up keeps clear of the whole of its way, so it does
        // not jump from row to row with it; and of what it points at, a scene object as well
        block(arrow.get(), vec2(0, arrowTravel * scale), y, half.y, margin, low, high);
        if (arrow && arrow->active()) block(arrowHolder.get(), vec2(targetReach * scale), y, half.y, margin, low, high);
        std::sort(blocked_.begin(), blocked_.end(), [](const Span& l, const Span& r) { return l.low < r.low; });
        // the free stretches of the row, left to right; in each, the place nearest the middle
        bool found = false;
        float best = 0;
        float from = low.x + margin;
        auto consider = [&](float to) {
            if (to - from < half.x * 2) return;
            const float x = std::clamp(middle.x, from + half.x, to - half.x);
            if (!found || std::abs(x - middle.x) < std::abs(best - middle.x)) best = x;
            found = true;
        };
        for (const Span& span : blocked_) {
            consider(span.low);
            from = std::max(from, span.high);
        }
        consider(high.x - margin);
        if (found) {
            const vec2 at((best - middle.x) / scale, row);
            if (glm::distance(rect->anchored_position, at) > 1e-3f) rect->set_anchored_position(at);
            return;
        }
    }
    const vec2 fallback(0, rows.back());
    if (glm::distance(rect->anchored_position, fallback) > 1e-3f) rect->set_anchored_position(fallback);
}

// What `obstacle` (grown by `reach` each way) takes of the row at height `y`, if anything.
void PopUpPlacer::block(const Object* obstacle, vec2 reach, float y, float half_height, float margin, vec2 low, vec2 high) {
    const ScreenRect* theirs = obstacle && obstacle->active() ? obstacle->get<ScreenRect>() : nullptr;
    if (!theirs) return;
    vec2 a, b;
    theirs->screen_bounds(a, b);
    a -= reach;
    b += reach;
    if (b.y + margin <= y - half_height || a.y - margin >= y + half_height) return;  // above or below the row
    if (b.x <= low.x || a.x >= high.x) return;                                      // slid out of sight
    blocked_.push_back(Span{a.x - margin, b.x + margin});
}

void PopUpPlacer::describe(Fields<PopUpPlacer>& f) {
    f.field("popUps", &PopUpPlacer::popUps);
    f.field("rows", &PopUpPlacer::rows);
    f.field("obstacles", &PopUpPlacer::obstacles);
    f.field("arrow", &PopUpPlacer::arrow);
    f.field("arrowTravel", &PopUpPlacer::arrowTravel);
    f.field("arrowHolder", &PopUpPlacer::arrowHolder);
    f.field("targetReach", &PopUpPlacer::targetReach);
    f.field("gap", &PopUpPlacer::gap);
}

SG_COMPONENT(PopUpPlacer)

}  // namespace sg
