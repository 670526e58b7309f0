/*
 * Switches the component's own object on or off through two operations registered by name; no
 * answer is kept here.
 */
#include "menu/Confirmation.h"

#include "platform/fields.h"

namespace sg {

void Confirmation::Ask() { object().set_active(true); }
void Confirmation::Dismiss() { object().set_active(false); }

void Confirmation::describe(Fields<Confirmation>& f) {
    f.operation("Ask", &Confirmation::Ask);
    f.operation("Dismiss", &Confirmation::Dismiss);
}

SG_COMPONENT(Confirmation)

}  // namespace sg
