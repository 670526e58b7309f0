#include "presentation/BarFacing.h"

#include "platform/camera.h"
#include "platform/fields.h"
#include "platform/rendering.h"

namespace sg {

namespace {

constexpr float kFull = 100;  // the bar's length at full health

void show(const ObjectRef& object, bool shown) {
    if (!object) return;
    // the renderer, not the object: a hidden bar's own HealthBar would stop following the health
    if (auto* renderer = object->get<Renderer>()) renderer->enabled = shown;
}

}  // namespace

void BarFacing::on_frame() {
    if (!bar) return;
    const float length = bar->local_scale().z;
    const bool damaged = length < kFull - 0.01f;
    show(bar, damaged);
    show(back, damaged);
    if (!damaged) return;
    if (const Camera* camera = scene().current_camera()) {
        // the bar runs along the holder's z: the camera's own turn, a quarter turn further, lays
        // it along the camera's left with the camera's up, flat to the screen
        object().set_rotation(camera->object().rotation() * euler(0, -90, 0));
    }
    // the bar keeps its left end where the full bar's is and shortens from the right
    const vec3 at = bar->local_position();
    bar->set_local_position(vec3(at.x, at.y, (kFull - length) * 0.5f));
}

void BarFacing::describe(Fields<BarFacing>& f) {
    f.field("bar", &BarFacing::bar);
    f.field("back", &BarFacing::back);
}

SG_COMPONENT(BarFacing)

}  // namespace sg
