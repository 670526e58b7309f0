#pragma once
// Presentation only: thunder lights up the whole sky. At a strike the sky, the light it throws on
// the field and the sun flare up and fade back within `seconds` of real time (a flash is over even
// when the game is paused meanwhile), with the flicker of a real bolt; strikes closer together
// than `rest` seconds make no new flash, so a rain of a hundred bolts is a storm, not a strobe.
// What it changes it puts back exactly as it found it.
#include "platform/scene.h"

namespace sg {

class Environment;
class Light;

class SkyFlash : public Component {
public:
    Ref<Environment> environment;  // "Environment" when unset
    Ref<Light> sun;                // "Directional Light" when unset
    vec4 color{0.92f, 0.95f, 1, 1};  // what the sky turns towards
    float strength = 0.75f;  // of the sky's turn at the flash's height, 0 to 1
    float ambient = 0.5f;    // added to the light from the sky and the ground
    float flare = 1.0f;      // added to the sun's intensity
    float seconds = 0.32f;
    float rest = 0.7f;       // the least time from one flash to the next

    // A bolt struck: a flash, unless one began less than `rest` ago.
    void strike();
    bool flashing() const { return age_ >= 0; }

    void on_first_frame() override;
    void on_frame() override;

    static const TypeInfo& static_type();
    static void describe(Fields<SkyFlash>& f);

private:
    void find_what_it_lights();
    void apply(float amount);

    float age_ = -1;         // seconds into the flash; negative when none is shown
    float since_ = 1e9f;     // seconds since the last flash began
    bool found_ = false;
    vec4 sky_top_{0}, sky_horizon_{0}, sky_ambient_{0}, ground_ambient_{0};
    float sun_intensity_ = 0;
};

}  // namespace sg
