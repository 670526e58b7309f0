#pragma once
// A falling effect copy of a special power: the first body it touches stops it there, its flight
// effect gives way to its impact effect, and it is gone 0.65 s later.
#include <vector>

#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/routine.h"
#include "platform/scene.h"

namespace sg {

class EffectDestroyer : public Component {
public:
    std::vector<Ref<ParticleEffect>> par = std::vector<Ref<ParticleEffect>>(2);  // in flight (child 0), impact (child 1)
    Ref<Body> rb;  // its own body

    void on_first_frame() override;
    void on_trigger_enter(Object& other) override;
    Routine Destroy();

    static const TypeInfo& static_type();
    static void describe(Fields<EffectDestroyer>& f);
};

}  // namespace sg
