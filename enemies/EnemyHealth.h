#pragma once
// An enemy's health, its three poisons and its death (a coin, maybe an item, then it is removed).
#include "platform/scene.h"

namespace sg {

class ItemCreator;

class EnemyHealth : public Component {
public:
    float LevelOneEnemyHealth = 0;  // current health; may fall below 0
    bool vefat = false;             // set in the frame the enemy dies
    bool Poison = false;            // asks for the light poison
    bool PoisonOP = false;          // asks for the strong poison
    bool Poisonyan = false;         // asks for the medium poison
    bool healTH = false;            // declared, not used
    int enemyGold = 0;              // the wave's gold, written by the spawner; coins pay the wave's own
    ObjectRef poisonEffect;         // the "PoisonEffect" child
    Ref<ItemCreator> item;          // the item dropper on "GameManager"
    bool earn = false;              // declared, not used
    ObjectRef gold;                 // the coin template, loaded at death
    ObjectRef tutorial;             // declared, not used
    int y = 0;                      // item rolls made; the roll happens only while 0
    int Dusecekitem = 0;            // index of the item to drop, 0 to 19
    int ihtimal = 0;                // the last drop roll, 0 to 99
    vec3 olumKonumu{0};             // where the item drops

    float Health() const { return LevelOneEnemyHealth; }
    void Health(float value) { LevelOneEnemyHealth = value; }

    void on_first_frame() override;
    void on_frame() override;

    static const TypeInfo& static_type();
    static void describe(Fields<EnemyHealth>& f);

private:
    Routine PoisonNum();
    Routine PoisonOPNum();
    Routine PoisonYan();
    // One poison: `ticks` hits of `damage`, a second apart, once `flag` asks for it.
    Routine Poisoned(bool& flag, float damage, int ticks);
    void DusecekItem();
};

}  // namespace sg
