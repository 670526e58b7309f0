/*
 * Adds a short flash on top of the scene's sky and sun. The starting values are read once,
 * strike() restarts the flash's clock, and each frame of a flash is worked out afresh from those
 * starting values, so nothing builds up from one strike to the next.
 */
#include "presentation/SkyFlash.h"

#include "platform/fields.h"
#include "platform/rendering.h"

namespace sg {

namespace {

// How bright the flash is at `t`, from 0 (it begins) to 1 (it is over): a bolt's light flickers,
// bright, a dip, bright again, then dies away.
float flash_at(float t) {
    if (t >= 1) return 0;
    if (t < 0.15f) return 1;
    if (t < 0.28f) return 0.35f;
    // Starts again at full, since (1 - 0.28) / 0.72 is 1, and falls with the square: at t = 0.64
    // it is 0.5 * 0.5 = 0.25.
    const float fade = (1 - t) / 0.72f;
    return fade * fade;
}

}  // namespace

void SkyFlash::on_first_frame() { find_what_it_lights(); }

void SkyFlash::find_what_it_lights() {
    // A strike may come before this component's first frame, so both call here; a second reading
    // could take a lit sky for the resting one.
    if (found_) return;
    if (!environment)
        if (Object* air = scene().find("Environment")) environment = air->get<Environment>();
    if (!sun)
        if (Object* light = scene().find("Directional Light")) sun = light->get<Light>();
    // what the flash starts from and returns to
    if (Environment* air = environment.get()) {
        sky_top_ = air->sky_top;
        sky_horizon_ = air->sky_horizon;
        sky_ambient_ = air->sky_ambient;
        ground_ambient_ = air->ground_ambient;
    }
    if (Light* light = sun.get()) sun_intensity_ = light->intensity;
    found_ = true;
}

void SkyFlash::strike() {
    find_what_it_lights();
    // since_ starts huge, so the first strike passes.
    if (since_ < rest) return;
    since_ = 0;
    age_ = 0;
    apply(flash_at(0));
}

void SkyFlash::on_frame() {
    const float dt = scene().time().real_delta();
    since_ += dt;
    if (age_ < 0) return;
    age_ += dt;
    const float t = seconds > 0 ? age_ / seconds : 1;
    apply(flash_at(t));
    // The apply() above has just written amount 0, the starting values; a negative age then stops
    // further writes until the next strike.
    if (t >= 1) age_ = -1;
}

void SkyFlash::apply(float amount) {
    if (Environment* air = environment.get()) {
        const float turn = amount * strength;
        air->sky_top = glm::mix(sky_top_, color, turn);
        air->sky_horizon = glm::mix(sky_horizon_, color, turn);
        air->sky_ambient = sky_ambient_ + vec4(vec3(amount * ambient), 0);
        air->ground_ambient = ground_ambient_ + vec4(vec3(amount * ambient * 0.6f), 0);
    }
    if (Light* light = sun.get()) light->intensity = sun_intensity_ + amount * flare;
}

void SkyFlash::describe(Fields<SkyFlash>& f) {
    f.field("environment", &SkyFlash::environment);
    f.field("sun", &SkyFlash::sun);
    f.field("color", &SkyFlash::color);
    f.field("strength", &SkyFlash::strength);
    f.field("ambient", &SkyFlash::ambient);
    f.field("flare", &SkyFlash::flare);
    f.field("seconds", &SkyFlash::seconds);
    f.field("rest", &SkyFlash::rest);
}

SG_COMPONENT(SkyFlash)

}  // namespace sg
