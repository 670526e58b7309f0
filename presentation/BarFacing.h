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
    // The renderer of the object a reference gave when it was found, kept while the reference is
    // the same one: an object keeps its components for its whole life.
    struct KeptRenderer {
        ObjectRef of;
        Renderer* renderer = nullptr;
        // The renderer of `at`, the object `object` gives (null: none).
        Renderer* on(const ObjectRef& object, Object* at);
    };
    KeptRenderer bar_renderer_;
    KeptRenderer back_renderer_;
};

}  // namespace sg
