/*
 * Refreshes the drop chance from the wave number each frame and spawns items on request. A dying
 * EnemyHealth rolls 0 to 99 against enemType, picks a table index and hands it to itemCreate,
 * which does not test the chance again.
 */
#include "enemies/ItemCreator.h"

#include "battle/EnemyNumber.h"
#include "platform/fields.h"

namespace sg {

void ItemCreator::on_first_frame() {
    if (Object* spawner = scene().find("GameManager/EnemyScript")) enemy = spawner->get<EnemyNumber>();
    if (Object* sound = scene().find("GameManager/Audio Source")) audioData = sound->get<SoundSource>();
}

void ItemCreator::on_frame() {
    // Wave 28 gives 28 % 23 = 5, a chance of 80. Without a spawner enemType keeps its value.
    if (enemy) enemType = drop_chance(enemy->waweNum % 23);
}

void ItemCreator::itemCreate(int h, vec3 position) {
    // A bad index or an empty entry drops nothing and stays silent. The negative test must precede
    // the cast, which would turn -1 into a huge index.
    if (h < 0 || static_cast<std::size_t>(h) >= itemName.size() || !itemName[static_cast<std::size_t>(h)]) return;
    quat rotation(1, 0, 0, 0);
    if (Object* manager = scene().find("GameManager")) rotation = manager->rotation();
    clone = scene().spawn(*itemName[static_cast<std::size_t>(h)], position, rotation);
    if (audioData) audioData->play();
}

int ItemCreator::drop_chance(int kind) {
    // the boss kinds (0, 5, 12, 18) almost always drop; later waves drop more often
    if (kind == 0 || kind == 5 || kind == 12 || kind == 18) return 80;
    if (kind >= 1 && kind <= 4) return 5;
    if (kind >= 6 && kind <= 11) return 8;
    if (kind >= 13 && kind <= 17) return 12;
    if (kind >= 19 && kind <= 22) return 15;
    return 0;  // a negative wave number gives a negative kind, which drops nothing
}

void ItemCreator::describe(Fields<ItemCreator>& f) {
    f.field("prob", &ItemCreator::prob);
    f.field("y", &ItemCreator::y);
    f.field("itemName", &ItemCreator::itemName);
    f.field("clone", &ItemCreator::clone);
    f.field("target", &ItemCreator::target);
    f.field("audioData", &ItemCreator::audioData);
    f.field("enemType", &ItemCreator::enemType);
    f.field("enemy", &ItemCreator::enemy);
}

SG_COMPONENT(ItemCreator)

}  // namespace sg
