#include "presentation/WalkBob.h"

#include <cmath>

#include "platform/fields.h"

namespace sg {

namespace {

constexpr std::size_t kLooks = 23;  // children 0 to 22 are the looks; the spawner shows one
constexpr float kPi = 3.14159265f;

}  // namespace

void WalkBob::on_frame() {
    Object* look = look_.get();
    if (!look || !look->active_self()) {
        look = nullptr;
        for (std::size_t i = 0; i < kLooks && !look; ++i)
            if (Object* child = object().child(i); child && child->active_self()) look = child;
        look_ = look;
        if (!look) return;
    }
    // enemies of one wave start out of step with each other, by their order of creation
    if (phase_ < 0) phase_ = static_cast<float>(object().serial() % 7) * 0.9f;
    phase_ = std::fmod(phase_ + scene().time().delta() * steps * kPi, 2 * kPi);
    const float wave = std::sin(phase_);
    look->set_local_position(vec3(0, height * std::abs(wave), 0));
    look->set_local_rotation(euler_z(sway * wave));
}

void WalkBob::describe(Fields<WalkBob>& f) {
    f.field("height", &WalkBob::height);
    f.field("steps", &WalkBob::steps);
    f.field("sway", &WalkBob::sway);
}

SG_COMPONENT(WalkBob)

}  // namespace sg
