#pragma once
// A free-look camera for keyboard and mouse: W, A, S and D move it a unit a second, the mouse turns
// it within limits.
#include "platform/scene.h"

namespace sg {

class CameraMove : public Component {
public:
    float speedH = 0;  // turn per unit of horizontal mouse movement
    float speedV = 0;  // turn per unit of vertical mouse movement
    float yaw = 0;     // degrees, within [-90, 90]
    float pitch = 0;   // degrees, within [-60, 90]

    void on_frame() override;

    static const TypeInfo& static_type();
    static void describe(Fields<CameraMove>& f);
};

}  // namespace sg
