/*
 * Calls strike() on the scene's SkyFlash once, on its own first frame; without one it does
 * nothing.
 */
#include "presentation/StrikeFlash.h"

#include "platform/fields.h"
#include "presentation/SkyFlash.h"

namespace sg {

void StrikeFlash::on_first_frame() {
    if (Object* sky = scene().find("SkyFlash"))
        if (auto* flash = sky->get<SkyFlash>()) flash->strike();
}

void StrikeFlash::describe(Fields<StrikeFlash>&) {}

SG_COMPONENT(StrikeFlash)

}  // namespace sg
