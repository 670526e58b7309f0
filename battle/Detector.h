#pragma once
// The cache of the towers' screen positions on "GameManager", recorded on the first frame and again
// after a wave start that finds dropped items lying in the world (for dragging items onto towers).
#include <vector>

#include "platform/camera.h"
#include "platform/scene.h"

namespace sg {

class StartBut;

class Detector : public Component {
public:
    int x = 0;                          // 0: record on the next frame; 1 after recording
    ObjectRef allTow;                   // "AllTowers"
    Ref<StartBut> start;                // found on the first frame at "StartButton"; not otherwise used
    std::vector<ObjectRef> targetPos;   // the towers, in child order; the length comes from the scene
    std::vector<vec3> realTargetPos;    // their screen positions; the length comes from the scene
    Ref<Camera> cam;

    void on_first_frame() override;
    void on_frame() override;

    static const TypeInfo& static_type();
    static void describe(Fields<Detector>& f);
};

}  // namespace sg
