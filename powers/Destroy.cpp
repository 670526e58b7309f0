/*
 * A routine started on the first frame waits out the lifetime, then has the scene destroy the
 * owning object.
 */
#include "powers/Destroy.h"

#include "platform/fields.h"

namespace sg {

namespace {

constexpr float kLifetimeSeconds = 1.0f;

}  // namespace

void Destroy::on_first_frame() { start_routine(Destroyer()); }

Routine Destroy::Destroyer() {
    co_await wait_seconds(kLifetimeSeconds);
    scene().destroy(object());
}

void Destroy::describe(Fields<Destroy>&) {}

SG_COMPONENT(Destroy)

}  // namespace sg
