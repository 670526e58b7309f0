#include "presentation/BarFacing.h"

#include "platform/camera.h"
#include "platform/fields.h"
#include "platform/rendering.h"

namespace sg {

namespace {

constexpr float kFull = 100;  // the bar's length at full health

void show(Renderer* renderer, bool shown) {
    // the renderer, not the object: a hidden bar's own HealthBar would stop following the health
    if (renderer) renderer->enabled = shown;
}

}  // namespace

Renderer* BarFacing::KeptRenderer::on(const ObjectRef& object, Object* at) {
    if (!at) return nullptr;
    if (!renderer || !of.same_as(object)) {
        of = object;
        renderer = at->get<Renderer>();
    }
    return renderer;
}

void BarFacing::on_frame() {
    Object* shown_bar = bar.get();
    if (!shown_bar) return;
    const float length = shown_bar->local_scale().z;
    const bool damaged = length < kFull - 0.01f;
    show(bar_renderer_.on(bar, shown_bar), damaged);
    show(back_renderer_.on(back, back.get()), damaged);
    if (!damaged) return;
    if (const Camera* camera = scene().current_camera()) {
        // the bar runs along the holder's z: the camera's own turn, a quarter turn further, lays
        // it along the camera's left with the camera's up, flat to the screen
        static const quat kQuarterTurn = euler(0, -90, 0);
        object().set_rotation(camera->object().rotation() * kQuarterTurn);
    }
    // the bar keeps its left end where the full bar's is and shortens from the right
    const vec3 at = shown_bar->local_position();
    shown_bar->set_local_position(vec3(at.x, at.y, (kFull - length) * 0.5f));
}

void BarFacing::describe(Fields<BarFacing>& f) {
    f.field("bar", &BarFacing::bar);
    f.field("back", &BarFacing::back);
}

SG_COMPONENT(BarFacing)

}  // namespace sg
