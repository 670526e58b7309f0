#pragma once
// Presentation only: a dropped coin's look jumps up out of the kill, spinning, and "+N" rises over
// it in gold, N the gold a coin of the running wave pays. The coin itself, its body and collider
// fall as they would without it.
#include "platform/scene.h"

namespace sg {

class EnemyNumber;

class CoinPop : public Component {
public:
    ObjectRef look;     // the child that carries the coin's renderer
    ObjectRef text;     // the label template, spawned under "Canvas/Floating" (or "Canvas")
    float height = 1.1f;     // world units above the coin at the top of the jump
    float seconds = 0.45f;   // of the jump
    float spin = 540;        // degrees a second

    void on_first_frame() override;
    void on_frame() override;

    static const TypeInfo& static_type();
    static void describe(Fields<CoinPop>& f);

private:
    float age_ = 0;
};

}  // namespace sg
