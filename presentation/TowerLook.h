#pragma once
// Presentation only: a tower's base shows the model of its level, and at each shot its barrels
// kick back and its muzzle flashes. Reads the tower's level and whether its firing component has
// just fired; writes only the looks of its own parts.
#include <string>
#include <vector>

#include "platform/scene.h"

namespace sg {

class HitPoint;
class KuleHit;
class MultipleTower;
class Electric;
class Renderer;

class TowerLook : public Component {
public:
    ObjectRef base;                   // the part whose model changes with the level
    std::vector<std::string> models;  // its model at level 1, 2 and 3
    std::vector<ObjectRef> barrels;   // kick back along -kickAxis (in their parent's space)
    vec3 kickAxis{0, 0, 1};
    float kick = 0.14f;               // world units at the moment of the shot
    std::vector<ObjectRef> flashes;   // shown for the first half of the kick
    float seconds = 0.16f;            // of game time, the kick's length

    void on_first_frame() override;
    void on_frame() override;

    static const TypeInfo& static_type();
    static void describe(Fields<TowerLook>& f);

private:
    bool ready() const;

    Ref<HitPoint> level_;
    Ref<KuleHit> kuleHit_;
    Ref<MultipleTower> multipleTower_;
    Ref<Electric> electric_;
    // the base's renderer, kept once found: it can only go with the base, and one added later
    // would come after it
    Ref<Renderer> renderer_;
    const Object* renderer_of_ = nullptr;
    std::vector<vec3> rest_;
    bool was_ready_ = true;
    float left_ = 0;
};

}  // namespace sg
