#pragma once
// Drags a world object with the pointer while it is held and drops it onto a tower whose screen
// position it comes within 10 pixels of, loading the tower's first free marked item slot.
#include "platform/camera.h"
#include "platform/scene.h"

namespace sg {

class Detector;

class TwoDposFinder : public Component {
public:
    Ref<Camera> cam;      // the scene's first camera, taken every frame
    bool keep = false;    // the player holds the object
    vec3 mousePos{0};     // the world point under the pointer, 10 units ahead of the camera
    vec3 itemPos{0};      // the object's screen position
    ObjectRef allTow;     // "AllTowers"
    Ref<Detector> detect; // the towers and their screen positions, on "GameManager"

    void on_first_frame() override;
    void on_frame() override;
    void on_press() override { keep = true; }
    void on_release() override { keep = false; }

    static const TypeInfo& static_type();
    static void describe(Fields<TwoDposFinder>& f);

private:
    void load_onto(Object& tower);
};

}  // namespace sg
