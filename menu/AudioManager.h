#pragma once
// A component the battle scene carries for its ambience; it holds nothing and does nothing.
#include "platform/scene.h"

namespace sg {

class AudioManager : public Component {
public:
    static const TypeInfo& static_type();
    static void describe(Fields<AudioManager>& f);
};

}  // namespace sg
