#include "tutorial/ArrowPlacer.h"

#include "platform/camera.h"
#include "platform/fields.h"
#include "platform/ui.h"
#include "tutorial/Tutorial.h"

namespace sg {

void ArrowPlacer::on_first_frame() {
    if (!tutorial)
        if (Object* manager = scene().find("TutorialManager")) tutorial = manager->get<Tutorial>();
}

void ArrowPlacer::on_frame() {
    if (!tutorial) return;
    const int move = tutorial->arrowMove;
    if (move != move_) {
        move_ = move;
        target_ = ObjectRef();
    }
    // a target that is not there yet (the tower before it is bought) is looked for again
    if (!target_ && move >= 0 && move < static_cast<int>(targets.size())) target_ = scene().find(targets[move]);
    Object* target = target_.get();
    if (!target || !target->active()) return;
    vec2 at;
    if (const ScreenRect* rect = target->get<ScreenRect>()) {
        vec2 low, high;
        rect->screen_bounds(low, high);
        at = (low + high) * 0.5f;
    } else if (const Camera* camera = scene().current_camera()) {
        const vec3 seen = camera->world_to_screen(target->position());
        if (seen.z <= 0) return;  // behind the camera: the arrow stays where it was
        at = vec2(seen);
    } else {
        return;
    }
    const vec3 position = object().position();
    if (vec2(position) != at) object().set_position(vec3(at, position.z));
}

void ArrowPlacer::describe(Fields<ArrowPlacer>& f) {
    f.field("tutorial", &ArrowPlacer::tutorial);
    f.field("targets", &ArrowPlacer::targets);
}

SG_COMPONENT(ArrowPlacer)

}  // namespace sg
