#include "battle/FindEnemy.h"

#include "battle/EnemyNumber.h"
#include "platform/fields.h"

namespace sg {

namespace {

// Where the camera rests when it follows nobody: above the start of the path, looking down it.
constexpr vec3 kRestPosition(0, 5, 100);
constexpr vec3 kRestAngles(30, 45, 0);
constexpr float kAboveEnemy = 0.3f;

}  // namespace

void FindEnemy::on_first_frame() {
    if (Object* spawner = scene().find("GameManager/EnemyScript")) enemyNumber = spawner->get<EnemyNumber>();
}

void FindEnemy::on_frame() {
    if (startButon) {
        char name[24];
        if (Object* found = scene().find(EnemyNumber::enemy_name(enemyIndex, name))) {
            enemy = found;
            object().set_rotation(found->rotation());
            object().set_position(found->position() + vec3(0, kAboveEnemy, 0));
            return;
        }
        // the walk is bounded by the wave number, not by the wave's size
        if (enemyNumber && enemyIndex < enemyNumber->waweNum) {
            ++enemyIndex;  // below the wave number, so below the int limit
            return;
        }
        enemyIndex = 0;
        startButon = false;
    }
    object().set_position(kRestPosition);
    object().set_rotation(euler(kRestAngles));
}

void FindEnemy::CameraStart() {
    enemyIndex = 0;
    startButon = true;
}

void FindEnemy::describe(Fields<FindEnemy>& f) {
    f.field("enemyNumber", &FindEnemy::enemyNumber);
    f.field("enemy", &FindEnemy::enemy);
    f.field("enemyIndex", &FindEnemy::enemyIndex);
    f.field("startButon", &FindEnemy::startButon);
    f.operation("CameraStart", &FindEnemy::CameraStart);
}

SG_COMPONENT(FindEnemy)

}  // namespace sg
