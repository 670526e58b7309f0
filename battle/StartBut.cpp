#include "battle/StartBut.h"

#include "battle/Detector.h"
#include "battle/EnemyNumber.h"
#include "enemies/ItemCreator.h"
#include "platform/fields.h"

namespace sg {

void StartBut::on_first_frame() {
    if (Object* manager = scene().find("GameManager")) detect = manager->get<Detector>();
    item = itemCreate ? itemCreate->get<ItemCreator>() : nullptr;
    if (Object* spawner = scene().find("EnemyScript")) enemyNumber = spawner->get<EnemyNumber>();
}

void StartBut::BeginButton() {
    // an item lying in the world may be dragged onto a tower: the towers' screen positions are
    // recorded afresh on the next frame
    if (Object* items = scene().find("AllItems"); items && items->child_count() > 0 && detect) detect->x = 0;

    // the last wave's projectiles go with the old parent
    if (Object* old = scene().find("AllBullets(Clone)")) scene().destroy(*old);
    if (allBullet) scene().spawn(*allBullet)->set_name("AllBullets(Clone)");

    // the item dropper starts counting again with every wave
    if (item) item->y = 0;

    if (tutorial.shown()) {
        if (enemyNumber) enemyNumber->Tutorial();
        return;
    }

    if (!enemyNumber) return;
    // the first wave of a scene is the one the store remembered; every later one is the next
    if (x > 0) {
        enemyNumber->waweNum = EnemyNumber::next_wave(enemyNumber->waweNum);
    } else {
        x = 1;
    }

    enemyNumber->CreateEnemy();

    start = true;
    // a wave that spawned nothing before any other wave of the scene would never end: the button
    // stays, and the next press tries the next wave number
    if (tx && enemyNumber->enemNum > 0) tx->set_active(false);
}

void StartBut::describe(Fields<StartBut>& f) {
    f.field("allBullet", &StartBut::allBullet);
    f.field("start", &StartBut::start);
    f.field("tx", &StartBut::tx);
    f.field("tutorial", &StartBut::tutorial);
    f.field("x", &StartBut::x);
    f.field("detect", &StartBut::detect);
    f.field("item", &StartBut::item);
    f.field("itemCreate", &StartBut::itemCreate);
    f.field("enemyNumber", &StartBut::enemyNumber);
    f.operation("BeginButton", &StartBut::BeginButton);
}

SG_COMPONENT(StartBut)

}  // namespace sg
