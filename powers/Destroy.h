#pragma once
// Removes its object one second of game time after the object's first frame: for effects that
// only need to be seen for a moment.
#include "platform/routine.h"
#include "platform/scene.h"

namespace sg {

class Destroy : public Component {
public:
    void on_first_frame() override;
    Routine Destroyer();

    static const TypeInfo& static_type();
    static void describe(Fields<Destroy>& f);
};

}  // namespace sg
