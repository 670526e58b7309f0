#pragma once
// Keeps the tutorial's arrow beside what the current step points at, on every screen shape: the
// arrow's holder (this object, a point on the canvas) stands on the step's target every frame, a
// control by its rectangle's centre or a scene object where the current camera shows it; the
// tutorial's own anchored positions then place the arrow around that point. Presentation only:
// the tutorial's steps, positions, bounces and flips run as they always do.
#include <string>
#include <vector>

#include "platform/scene.h"

namespace sg {

class Tutorial;

class ArrowPlacer : public Component {
public:
    Ref<Tutorial> tutorial;            // found on the first frame at "TutorialManager"
    std::vector<std::string> targets;  // per move of the arrow, the path of what it points at

    void on_first_frame() override;
    void on_frame() override;

    static const TypeInfo& static_type();
    static void describe(Fields<ArrowPlacer>& f);

private:
    int move_ = -1;
    ObjectRef target_;
};

}  // namespace sg
