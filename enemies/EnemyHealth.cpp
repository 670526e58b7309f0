#include "enemies/EnemyHealth.h"

#include "enemies/ItemCreator.h"
#include "platform/fields.h"
#include "platform/random.h"
#include "platform/resources.h"

namespace sg {

namespace {

// Dead enemies are sent this far below the ground, out of every trigger volume and tower range.
constexpr float kBelowGround = -100.0f;

}  // namespace

void EnemyHealth::on_first_frame() {
    // the enemy's own child: an older enemy of an earlier wave may still carry the same name
    poisonEffect = object().find_child("PoisonEffect");
    if (Object* manager = scene().find("GameManager")) item = manager->get<ItemCreator>();
}

void EnemyHealth::on_frame() {
    if (Health() <= 0) {
        vec3 position = object().position();
        if (!vefat) {
            gold = scene().resources().load_template("coin");
            if (gold) scene().spawn(*gold, position + vec3(0, 1, 0), gold->rotation());
        }
        vefat = true;
        // no items while the tutorial runs, and none in a scene without a dropper
        if (item && scene().find("TutorialManager") == nullptr && y == 0) {
            ihtimal = scene().random().range(0, 100);
            if (ihtimal < item->enemType) {
                olumKonumu = position + vec3(0, 1, 0);
                DusecekItem();
                item->itemCreate(Dusecekitem, olumKonumu);
            }
            ++y;
        }
        object().set_position(vec3(position.x, kBelowGround, position.z));
        scene().destroy(object());
    }
    // a poison not asked for would end at once
    if (Poison) start_routine(PoisonNum());
    if (PoisonOP) start_routine(PoisonOPNum());
    if (Poisonyan) start_routine(PoisonYan());
}

void EnemyHealth::DusecekItem() {
    // the drop table's bands: common items 85 %, pair items 10 %, OP items 5 %
    Random& random = scene().random();
    int band = random.range(0, 100);
    if (band < 85) Dusecekitem = random.range(0, 5);
    else if (band < 95) Dusecekitem = random.range(5, 15);
    else Dusecekitem = random.range(15, 20);
}

Routine EnemyHealth::PoisonNum() { return Poisoned(Poison, 2, 3); }

Routine EnemyHealth::PoisonOPNum() { return Poisoned(PoisonOP, 6, 4); }

Routine EnemyHealth::PoisonYan() { return Poisoned(Poisonyan, 3, 4); }

Routine EnemyHealth::Poisoned(bool& flag, float damage, int ticks) {
    if (!flag) co_return;
    if (poisonEffect) poisonEffect->set_active(true);
    flag = false;
    for (int tick = 0; tick < ticks; ++tick) {
        if (tick > 0) co_await wait_seconds(1);
        Health(Health() - damage);
    }
    co_await wait_seconds(1);
    // the first poison to end hides the effect, even while another still ticks
    if (poisonEffect) poisonEffect->set_active(false);
}

void EnemyHealth::describe(Fields<EnemyHealth>& f) {
    f.field("LevelOneEnemyHealth", &EnemyHealth::LevelOneEnemyHealth);
    f.field("vefat", &EnemyHealth::vefat);
    f.field("Poison", &EnemyHealth::Poison);
    f.field("PoisonOP", &EnemyHealth::PoisonOP);
    f.field("Poisonyan", &EnemyHealth::Poisonyan);
    f.field("healTH", &EnemyHealth::healTH);
    f.field("enemyGold", &EnemyHealth::enemyGold);
    f.field("poisonEffect", &EnemyHealth::poisonEffect);
    f.field("item", &EnemyHealth::item);
    f.field("earn", &EnemyHealth::earn);
    f.field("gold", &EnemyHealth::gold);
    f.field("tutorial", &EnemyHealth::tutorial);
    f.field("y", &EnemyHealth::y);
    f.field("Dusecekitem", &EnemyHealth::Dusecekitem);
    f.field("ihtimal", &EnemyHealth::ihtimal);
    f.field("olumKonumu", &EnemyHealth::olumKonumu);
}

SG_COMPONENT(EnemyHealth)

}  // namespace sg
