#pragma once
// Presentation only: the enemy's look flashes white for a moment when its health drops, and a puff
// is left where it dies. Reads the enemy's health; writes only its look's tint.
#include "platform/scene.h"

namespace sg {

class EnemyHealth;
class Renderer;

class HitFlash : public Component {
public:
    float seconds = 0.12f;  // of game time, how long a flash lasts
    float brightness = 2.4f;
    ObjectRef puff;         // the template left behind where the enemy dies

    void on_first_frame() override;
    void on_frame() override;

    static const TypeInfo& static_type();
    static void describe(Fields<HitFlash>& f);

private:
    Ref<EnemyHealth> health_;
    Ref<Renderer> look_;
    float last_health_ = 0;
    vec3 last_position_{0};
    float left_ = 0;
    bool puffed_ = false;
};

}  // namespace sg
