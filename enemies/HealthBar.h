#pragma once
// Scales an enemy's health bar to the health it has left.
#include "platform/scene.h"

namespace sg {

class EnemyHealth;
class EnemyNumber;

class HealthBar : public Component {
public:
    Ref<EnemyHealth> enemyHealth;  // of the nearest enclosing enemy
    float barLenght = 0;           // the bar's last length
    Ref<EnemyNumber> numb;         // found at "GameManager/EnemyScript"

    void on_first_frame() override;
    void on_frame() override;

    static const TypeInfo& static_type();
    static void describe(Fields<HealthBar>& f);
};

}  // namespace sg
