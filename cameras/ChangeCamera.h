#pragma once
// Cycles the battle's view through a list of cameras with one button.
#include <vector>

#include "platform/scene.h"

namespace sg {

class ChangeCamera : public Component {
public:
    int cameraIndex = 0;              // the camera shown now
    std::vector<ObjectRef> cameras;   // the cameras to cycle through

    void on_first_frame() override;
    void CamButton();

    static const TypeInfo& static_type();
    static void describe(Fields<ChangeCamera>& f);
};

}  // namespace sg
