/*
 * Looks up two child effects and the body on the first frame, then on a trigger contact freezes
 * the body, swaps the effects and starts a timed removal of the whole object.
 */
#include "powers/EffectDestroyer.h"

#include "platform/fields.h"

namespace sg {

namespace {

constexpr float kAfterImpactSeconds = 0.65f;

// Gives null for a missing child or one without a particle effect; the contact handler tests each
// entry, so such an object still stops and disappears.
Ref<ParticleEffect> effect_of_child(const Object& object, std::size_t index) {
    const Object* child = object.child(index);
    return child ? child->get<ParticleEffect>() : nullptr;
}

}  // namespace

void EffectDestroyer::on_first_frame() {
    par = {effect_of_child(object(), 0), effect_of_child(object(), 1)};
    rb = get<Body>();
}

// Every contact stops it again and restarts the impact; the first one's removal ends them all.
void EffectDestroyer::on_trigger_enter(Object&) {
    if (rb) rb->constraints = Body::freeze_position;
    if (par.size() > 0 && par[0]) par[0]->stop();
    if (par.size() > 1 && par[1]) par[1]->play();
    start_routine(Destroy());
}

Routine EffectDestroyer::Destroy() {
    co_await wait_seconds(kAfterImpactSeconds);
    scene().destroy(object());
}

void EffectDestroyer::describe(Fields<EffectDestroyer>& f) {
    f.field("par", &EffectDestroyer::par);
    f.field("rb", &EffectDestroyer::rb);
}

SG_COMPONENT(EffectDestroyer)

}  // namespace sg
