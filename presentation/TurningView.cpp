/*
 * Moves its object along a level circle and turns it to face the centre, with the whole pose
 * derived from angle; at 4 degrees a second a lap takes 90 seconds.
 */
#include "presentation/TurningView.h"

#include <cmath>

#include "platform/fields.h"

namespace sg {

void TurningView::on_frame() {
    // real time: the view turns whatever the game speed is
    angle = std::fmod(angle + degreesPerSecond * scene().time().real_delta(), 360.0f);
    place();
}

void TurningView::place() {
    const float a = angle * 3.14159265f / 180.0f;
    // Angle 0 gives (0, height, -radius) from the centre, 90 gives (-radius, height, 0).
    const vec3 at = centre + vec3(-std::sin(a) * radius, height, -std::cos(a) * radius);
    object().set_position(at);
    object().set_rotation(look_rotation(centre - at));
}

void TurningView::describe(Fields<TurningView>& f) {
    f.field("centre", &TurningView::centre);
    f.field("radius", &TurningView::radius);
    f.field("height", &TurningView::height);
    f.field("degreesPerSecond", &TurningView::degreesPerSecond);
    f.field("angle", &TurningView::angle);
}

SG_COMPONENT(TurningView)

}  // namespace sg
