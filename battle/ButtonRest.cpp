#include "battle/ButtonRest.h"

#include "platform/fields.h"
#include "platform/ui.h"

namespace sg {

void ButtonRest::Rest() {
    auto* button = get<Button>();
    if (!button) return;
    button->interactable = false;
    stop_all_routines();  // a press during the rest cannot happen; a later one starts it over
    start_routine(WakeLater());
}

Routine ButtonRest::WakeLater() {
    co_await wait_seconds(seconds);
    if (auto* button = get<Button>()) button->interactable = true;
}

void ButtonRest::describe(Fields<ButtonRest>& f) {
    f.field("seconds", &ButtonRest::seconds);
    f.operation("Rest", &ButtonRest::Rest);
}

SG_COMPONENT(ButtonRest)

}  // namespace sg
