#include "towers/Bullet.h"

#include <algorithm>

#include "platform/fields.h"

namespace sg {

namespace {

// Closer than this to the target (squared distance) counts as arrived.
constexpr float kArrived = 1e-10f;

}  // namespace

void Bullet::Begin() {
    startTime = static_cast<float>(scene().time().clock());
    // without a muzzle the flight starts where the projectile stands; without a target there is none
    const vec3 from = startMarker ? startMarker->position() : object().position();
    journeyLength = endMarker ? glm::distance(from, endMarker->position()) : 0.0f;
}

void Bullet::on_frame() {
    if (endMarker && x == 0) {
        Begin();
        x = 1;
    }
    if (endMarker) temp = endMarker->position();
    // progress is measured against the distance at the start, so a walking target is still reached
    // after journeyLength / speed seconds; a muzzle standing on its target is already there
    const double elapsed = scene().time().clock() - static_cast<double>(startTime);
    const float t = journeyLength > 0 ? static_cast<float>(elapsed * speed / journeyLength) : 1.0f;
    if (startMarker && x == 1)
        object().set_position(glm::mix(startMarker->position(), temp, std::clamp(t, 0.0f, 1.0f)));
    if (endMarker) {
        const vec3 gap = object().position() - endMarker->position();
        if (glm::dot(gap, gap) < kArrived) scene().destroy(object());
    }
    // a projectile whose target went before its flight began stays until the wave's parent goes
    if (!endMarker && x == 1) scene().destroy(object());
}

void Bullet::describe(Fields<Bullet>& f) {
    f.field("startMarker", &Bullet::startMarker);
    f.field("endMarker", &Bullet::endMarker);
    f.field("temp", &Bullet::temp);
    f.field("speed", &Bullet::speed);
    f.field("startTime", &Bullet::startTime);
    f.field("journeyLength", &Bullet::journeyLength);
    f.field("x", &Bullet::x);
    f.operation("Begin", &Bullet::Begin);
}

SG_COMPONENT(Bullet)

}  // namespace sg
