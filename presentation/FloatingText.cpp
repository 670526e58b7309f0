/*
 * Pins a canvas label to a world point by projecting that point to the screen anew each frame, so
 * the label follows the camera's moves, and destroys its own object once its time is up.
 */
#include "presentation/FloatingText.h"

#include "platform/camera.h"
#include "platform/fields.h"
#include "platform/ui.h"

namespace sg {

void FloatingText::on_first_frame() {
    label_ = get<Label>();
    if (label_) alpha_ = label_->color.w;
    place();
}

void FloatingText::on_frame() {
    age_ += scene().time().delta();
    if (age_ >= seconds) {
        scene().destroy(object());
        return;
    }
    place();
}

void FloatingText::place() {
    const float t = seconds > 0 ? age_ / seconds : 1;
    const Camera* camera = scene().current_camera();
    if (!camera) return;
    const vec3 screen = camera->world_to_screen(world + vec3(0, rise * t, 0));
    // behind the camera it stays out of sight
    object().set_position(screen.z > 0 ? vec3(screen.x, screen.y, 0) : vec3(-10000, -10000, 0));
    // Full alpha for the first 60% of its life, then straight down to 0: at t = 0.8 it is 0.2 /
    // 0.4, half of alpha_.
    if (label_) label_->color.w = alpha_ * (t < 0.6f ? 1.0f : (1.0f - t) / 0.4f);
}

void FloatingText::describe(Fields<FloatingText>& f) {
    f.field("world", &FloatingText::world);
    f.field("rise", &FloatingText::rise);
    f.field("seconds", &FloatingText::seconds);
}

SG_COMPONENT(FloatingText)

}  // namespace sg
