#pragma once
// Walks an enemy along the path: straight along one world axis until a direction marker turns it;
// also carries the slows towers put on it.
#include <cstdint>
#include <string>

#include "platform/math.h"
#include "platform/scene.h"
#include "platform/sound.h"

namespace sg {

class StartBut;
class EnemyNumber;
class GameManager;
class Collider;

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
    vec3 up_to_first_stop(const vec3& motion);

    // The frame in which a long step ended at a marker or a trigger volume: the enemy takes no
    // further step before that contact has been reported, in the next frame.
    std::uint64_t held_in_frame_ = 0;
    const Collider* shape_ = nullptr;  // the enemy's own, found on the first frame (or later, while it has none)
};

}  // namespace sg
