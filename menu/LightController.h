#pragma once
// Keeps a light above the first living enemy of the wave, and parks it out of sight once the whole
// head of the wave is dying.
#include "platform/scene.h"

namespace sg {

class LightController : public Component {
public:
    void on_first_frame() override;
    void on_frame() override;

    static const TypeInfo& static_type();
    static void describe(Fields<LightController>& f);
};

}  // namespace sg
