#pragma once
// A ring on the ground around the selected tower, as far out as it fires, while the tower panel is
// in view. The selection outlives the panel (Upgrade and the item bar still act on the tower
// tapped last), but with the panel closed the player has put the tower aside, and a ring left on
// the field would only say otherwise. Presentation only: it reads the selection, the panel's place
// and the tower's Range and draws with its own line strip.
#include "platform/rendering.h"
#include "platform/scene.h"

namespace sg {

class GameManager;

class RangeRing : public Component {
public:
    int segments = 48;          // points around the ring (the strip closes it with one more)
    float height = 0.06f;       // above the ground, so the road does not hide it
    Ref<LineStrip> line;        // its own line strip when unset
    Ref<GameManager> gameManager;
    ObjectRef panel;            // the tower panel, "Canvas/TowerProperties" when unset

    void on_first_frame() override;
    void on_frame() override;

    // The firing radius of a tower (any of the three kinds), or a negative value for no tower.
    static float range_of(const Object& tower);

    static const TypeInfo& static_type();
    static void describe(Fields<RangeRing>& f);

private:
    bool panel_in_view() const;

    vec3 drawn_centre_{0};
    float drawn_range_ = -1;
};

}  // namespace sg
