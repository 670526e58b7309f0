#include "menu/LightController.h"

#include "battle/EnemyNumber.h"
#include "enemies/EnemyHealth.h"
#include "platform/fields.h"

namespace sg {

namespace {

// The enemies it walks, enemy 0 to enemy 24: the head of a wave.
constexpr int kChain = 25;

// Where the light waits when every enemy of the chain is dying: behind the start of the path.
constexpr vec3 kParked(1.5f, 0.5f, 100.0f);

}  // namespace

void LightController::on_first_frame() { object().set_euler_angles(vec3(0, 0, 0)); }

void LightController::on_frame() {
    char name[24];
    if (!scene().find(EnemyNumber::enemy_name(0, name))) return;
    for (int k = 0; k < kChain; ++k) {
        Object* enemy = scene().find(EnemyNumber::enemy_name(k, name));
        const EnemyHealth* health = enemy ? enemy->get<EnemyHealth>() : nullptr;
        // a gap before the first living enemy leaves the light where it is for this frame
        if (!health) return;
        if (!health->vefat) {
            const vec3 target = enemy->position();
            object().set_position(vec3(target.x, object().position().y, target.z));
            return;
        }
    }
    object().set_position(kParked);
}

void LightController::describe(Fields<LightController>&) {}

SG_COMPONENT(LightController)

}  // namespace sg
