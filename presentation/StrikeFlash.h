#pragma once
// Presentation only: on a bolt of thunder, its arrival is a strike of the scene's sky flash (the
// SkyFlash on "SkyFlash").
#include "platform/scene.h"

namespace sg {

class StrikeFlash : public Component {
public:
    void on_first_frame() override;

    static const TypeInfo& static_type();
    static void describe(Fields<StrikeFlash>& f);
};

}  // namespace sg
