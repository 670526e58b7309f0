#pragma once
// Presentation only: keeps an enemy's health bar turned to the camera, its dark back behind it, the
// bar drained from its right end, and both out of sight while the enemy has its full health.
// The bar's length is its own HealthBar's business; this only reads it.
#include "platform/scene.h"

namespace sg {

class Renderer;

class BarFacing : public Component {
public:
    ObjectRef bar;   // the bar, 100 long at full health
    ObjectRef back;  // the dark plate behind it

    void on_frame() override;

    static const TypeInfo& static_type();
    static void describe(Fields<BarFacing>& f);

private:
    Ref<Renderer> bar_renderer_;
    Ref<Renderer> back_renderer_;
};

}  // namespace sg
