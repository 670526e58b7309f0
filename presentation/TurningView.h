#pragma once
// Presentation only: the menu's camera circles slowly round a point of the battlefield, looking at it.
#include "platform/scene.h"

namespace sg {

class TurningView : public Component {
public:
    vec3 centre{0};
    float radius = 20;
    float height = 12;
    float degreesPerSecond = 4;
    float angle = 0;  // degrees round the centre, 0 south of it (towards -z)

    void on_create() override { place(); }
    void on_frame() override;

    static const TypeInfo& static_type();
    static void describe(Fields<TurningView>& f);

private:
    void place();
};

}  // namespace sg
