#pragma once
// SDL's events fed to the shared input mapping: mouse, wheel, fingers (SDL gives them as shares of
// the window), the game's keys by their place on the keyboard, and the window's enter, leave and
// focus.
#include <SDL_events.h>

#include "frontend/InputMapper.h"

namespace sg::desktop {

using frontend::kMostRealFingers;
using frontend::kTwoFingerIds;
using frontend::WindowSize;

class SdlInputMapper : public frontend::InputMapper {
public:
    // Feeds one SDL event into `input`. Returns whether it was an input event it used.
    bool feed(const SDL_Event& event, Input& input);

private:
    vec2 pixel_of_touch(float x, float y) const;
};

}  // namespace sg::desktop
