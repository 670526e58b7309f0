#pragma once
// A plain tapering line from its own object to another one, redrawn every frame.
#include "platform/rendering.h"
#include "platform/scene.h"

namespace sg {

class EffectOfElectric : public Component {
public:
    Ref<LineStrip> line;  // the line strip on its own object
    ObjectRef target;     // the far end, set on the template

    void on_first_frame() override;
    void on_frame() override;

    static const TypeInfo& static_type();
    static void describe(Fields<EffectOfElectric>& f);
};

}  // namespace sg
