#pragma once
// A projectile: the visible shot of a single-target or two-barrel tower. It flies from the tower's
// muzzle to the target at a fixed speed and removes itself on arrival or once the target is gone.
// It deals no damage; the tower does that itself.
#include "platform/scene.h"

namespace sg {

class Bullet : public Component {
public:
    static constexpr bool kReusable = true;  // a spent projectile's place is taken by the next shot's

    ObjectRef startMarker;    // the muzzle, set by the tower right after the spawn
    ObjectRef endMarker;      // the target enemy, set by the tower right after the spawn
    vec3 temp{0};             // the target's position as last seen
    float speed = 0;          // world units per second of game time
    float startTime = 0;      // game clock when the flight began
    float journeyLength = 0;  // muzzle to target when the flight began
    int x = 0;                // 0 before the flight, 1 once it has begun

    void on_frame() override;
    void Begin();

    static const TypeInfo& static_type();
    static void describe(Fields<Bullet>& f);
};

}  // namespace sg
