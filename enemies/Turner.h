#pragma once
// Walks an enemy along the path: straight along one world axis until a direction marker turns it;
// also carries the slows towers put on it.
#include <string>

#include "platform/scene.h"
#include "platform/sound.h"

namespace sg {

class StartBut;
class EnemyNumber;
class GameManager;

class Turner : public Component {
public:
    Ref<StartBut> sta;            // found on the first frame on "StartButton"
    std::string way = "forward";  // "forward", "right", "left", "back" or "stop"
    float speed = 0;              // world units per second of game time
    bool carpti = false;          // reached the home tower
    bool Slow = false;            // asks for the ordinary slow
    bool SlowOP = false;          // asks for the strong slow
    bool Slowyan = false;         // asks for the half-speed slow
    float tempSpeed = 0;          // the enemy's own speed, taken on the first frame
    ObjectRef slowEffect;         // the "SnowEffect" child
    Ref<EnemyNumber> enemyNumber; // declared, not used
    Ref<SoundSource> ses;
    Ref<GameManager> gameManager;

    void on_first_frame() override;
    void on_frame() override;
    void on_collision_enter(Object& other) override;

    static const TypeInfo& static_type();
    static void describe(Fields<Turner>& f);

private:
    void Way();
    Routine SlowNum();
};

}  // namespace sg
