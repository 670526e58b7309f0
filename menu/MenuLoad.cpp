#include "menu/MenuLoad.h"

#include <cmath>

#include "platform/application.h"
#include "platform/fields.h"
#include "platform/settings.h"
#include "platform/store.h"

namespace sg {

namespace {

// The background load stops at 0.9 until the scene is switched in, so 0.9 is a full bar. Worked in
// double from the float progress, so that a label does not flip on float noise. A NaN reads as an
// empty bar rather than reaching the integer conversion.
double load_fraction(float progress) {
    double p = static_cast<double>(progress) / 0.9;
    return p > 0 ? (p < 1 ? p : 1.0) : 0.0;
}

}  // namespace

void MenuLoad::on_create() {
    // the confirmation starts hidden, which a global find would take for absent
    resetText = scene().find_any("Canvas/Main Screen/ResetText");
}

void MenuLoad::PlayGame() {
    // the routine's first step sets the bar before the screen appears, so both show up together
    start_routine(LoadScene());
    if (loadScreen) loadScreen->set_active(true);
}

Routine MenuLoad::LoadScene() {
    SceneLoading& loading = scene().scene_loading();
    load_ = loading.load_in_background(loading.active_scene() + 1);
    // the switch at the end of the ready frame ends this routine with the menu, so in practice the
    // loop never sees done(); it still stops there rather than rely on that
    while (!load_->done()) {
        float progress = load_->progress();
        if (slider) slider->set_value(static_cast<float>(load_fraction(progress)));
        if (text) text->text = percentage_text(progress);
        co_await next_frame();
    }
}

std::string MenuLoad::percentage_text(float progress) {
    // nearbyint under the default rounding mode sends an exact half to the even neighbour
    int percent = static_cast<int>(std::nearbyint(load_fraction(progress) * 100.0));
    return std::to_string(percent) + "%";
}

void MenuLoad::QuitGame() { scene().application().quit(); }

void MenuLoad::ResetSave() {
    // a player who has finished the tutorial keeps it finished; everything else starts over
    Store& store = scene().store();
    tutorial = store.get_int("Tutorial", 0);
    store.delete_all();
    store.set_int("Tutorial", tutorial);
    start_routine(ResetCo());
}

Routine MenuLoad::ResetCo() {
    // a second reset inside the wait starts its own routine; the first one still hides the text
    // on its own time, which is how the confirmation behaves on a double tap
    if (resetText) resetText->set_active(true);
    co_await wait_seconds(0.7f);
    if (resetText) resetText->set_active(false);
}

void MenuLoad::Contact() {
    if (contact) contact->set_active(true);
    if (mainScene) mainScene->set_active(false);
}

void MenuLoad::Back() {
    if (contact) contact->set_active(false);
    if (mainScene) mainScene->set_active(true);
}

// The addresses are settings, not scene content; the application refuses anything that is not a
// plain web address, so an edited settings file cannot make these buttons run something else.
void MenuLoad::Orlen() { scene().application().open_url(scene().settings().text("contact.first")); }

void MenuLoad::Tavik() { scene().application().open_url(scene().settings().text("contact.second")); }

void MenuLoad::describe(Fields<MenuLoad>& f) {
    f.field("loadScreen", &MenuLoad::loadScreen);
    f.field("slider", &MenuLoad::slider);
    f.field("text", &MenuLoad::text);
    f.field("resetText", &MenuLoad::resetText);
    f.field("tutorial", &MenuLoad::tutorial);
    f.field("contact", &MenuLoad::contact);
    f.field("mainScene", &MenuLoad::mainScene);
    f.operation("PlayGame", &MenuLoad::PlayGame);
    f.operation("QuitGame", &MenuLoad::QuitGame);
    f.operation("ResetSave", &MenuLoad::ResetSave);
    f.operation("Contact", &MenuLoad::Contact);
    f.operation("Back", &MenuLoad::Back);
    f.operation("Orlen", &MenuLoad::Orlen);
    f.operation("Tavik", &MenuLoad::Tavik);
}

SG_COMPONENT(MenuLoad)

}  // namespace sg
