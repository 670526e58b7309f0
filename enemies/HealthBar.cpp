#include "enemies/HealthBar.h"

#include "battle/EnemyNumber.h"
#include "enemies/EnemyHealth.h"
#include "platform/fields.h"

namespace sg {

void HealthBar::on_first_frame() {
    // the bar sits somewhere inside the enemy's tree; its health is the nearest one above it
    for (Object* at = &object(); at && !enemyHealth; at = at->parent()) enemyHealth = at->get<EnemyHealth>();
    if (Object* spawner = scene().find("GameManager/EnemyScript")) numb = spawner->get<EnemyNumber>();
}

void HealthBar::on_frame() {
    const EnemyHealth* own_health = enemyHealth.get();
    const EnemyNumber* spawner = numb.get();
    if (!own_health || !spawner) return;
    // measured against the latest wave's full health, which may not be the wave this enemy came with
    auto full = static_cast<float>(spawner->healthScore);
    float health = own_health->Health();
    if (health == full || full == 0) return;  // at full health the bar keeps the template's length
    barLenght = health * 100 / full;
    vec3 scale = object().local_scale();
    object().set_local_scale(vec3(scale.x, scale.y, barLenght));
}

void HealthBar::describe(Fields<HealthBar>& f) {
    f.field("enemyHealth", &HealthBar::enemyHealth);
    f.field("barLenght", &HealthBar::barLenght);
    f.field("numb", &HealthBar::numb);
}

SG_COMPONENT(HealthBar)

}  // namespace sg
