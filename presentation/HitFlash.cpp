#include "presentation/HitFlash.h"

#include "enemies/EnemyHealth.h"
#include "platform/fields.h"
#include "platform/rendering.h"

namespace sg {

namespace {

constexpr std::size_t kLooks = 23;

Renderer* shown_look(const Object& enemy) {
    for (std::size_t i = 0; i < kLooks; ++i)
        if (Object* look = enemy.child(i); look && look->active_self()) return look->get_in_children<Renderer>();
    return nullptr;
}

}  // namespace

void HitFlash::on_first_frame() {
    health_ = get<EnemyHealth>();
    if (health_) last_health_ = health_->Health();
    last_position_ = object().position();
}

void HitFlash::on_frame() {
    const EnemyHealth* own_health = health_.get();
    if (!own_health) return;
    Renderer* look = look_.get();
    if (!look) {
        look_ = shown_look(object());
        look = look_.get();
    }
    const float health = own_health->Health();
    if (health < last_health_) left_ = seconds;
    last_health_ = health;
    left_ -= scene().time().delta();
    if (look) {
        const float glow = left_ > 0 ? brightness : 1.0f;
        look->color = vec4(glow, glow, glow, 1);
    }
    // the enemy goes at the end of the frame in which its health is gone, and its health may
    // already have dropped it below the ground: the puff stands where it last walked
    if (health > 0) {
        last_position_ = object().position();
    } else if (!puffed_ && puff) {
        puffed_ = true;
        scene().spawn(*puff, last_position_ + vec3(0, 0.5f, 0), quat(1, 0, 0, 0));
    }
}

void HitFlash::describe(Fields<HitFlash>& f) {
    f.field("seconds", &HitFlash::seconds);
    f.field("brightness", &HitFlash::brightness);
    f.field("puff", &HitFlash::puff);
}

SG_COMPONENT(HitFlash)

}  // namespace sg
