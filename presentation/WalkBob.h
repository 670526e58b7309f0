#pragma once
// Presentation only: an enemy's look bobs and sways as it walks. Moves nothing but the shown look
// inside the enemy (its collider and path stay where they are) and draws no random numbers.
#include "platform/scene.h"

namespace sg {

class WalkBob : public Component {
public:
    float height = 0.08f;  // world units at the top of a step
    float steps = 2.2f;    // steps a second of game time
    float sway = 6;        // degrees each way

    void on_frame() override;

    static const TypeInfo& static_type();
    static void describe(Fields<WalkBob>& f);

private:
    ObjectRef look_;  // the shown one of the enemy's 23 looks
    float phase_ = -1;
};

}  // namespace sg
