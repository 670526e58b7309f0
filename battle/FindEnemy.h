#pragma once
// The follow camera: once switched on, follows the wave's enemies one after another.
#include "platform/scene.h"

namespace sg {

class EnemyNumber;

class FindEnemy : public Component {
public:
    Ref<EnemyNumber> enemyNumber;  // found on the first frame at "GameManager/EnemyScript"
    ObjectRef enemy;               // the enemy followed now
    int enemyIndex = 0;            // the registry index under test
    bool startButon = false;       // following is on

    void on_first_frame() override;
    void on_frame() override;
    void CameraStart();

    static const TypeInfo& static_type();
    static void describe(Fields<FindEnemy>& f);
};

}  // namespace sg
