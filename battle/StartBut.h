#pragma once
// The start button's component on "StartButton": starts the next wave (or the tutorial wave).
#include "platform/scene.h"

namespace sg {

class Detector;
class ItemCreator;
class EnemyNumber;

class StartBut : public Component {
public:
    ObjectRef allBullet;           // template of the projectile parent
    bool start = false;            // a wave has been started in this scene; enemies walk once set
    ObjectRef tx;                  // "Canvas/StartBut", hidden while a wave runs
    ObjectRef tutorial;            // the tutorial object, destroyed when the tutorial ends
    int x = 0;                     // 0 until the first ordinary wave start of the scene, then 1
    Ref<Detector> detect;          // on "GameManager", found on the first frame
    Ref<ItemCreator> item;         // taken from itemCreate on the first frame; not otherwise used
    ObjectRef itemCreate;          // the object carrying the item dropper
    Ref<EnemyNumber> enemyNumber;  // found on the first frame at "EnemyScript"

    void on_first_frame() override;
    void BeginButton();

    static const TypeInfo& static_type();
    static void describe(Fields<StartBut>& f);
};

}  // namespace sg
