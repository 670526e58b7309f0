/*
 * Swaps the renderer's material on request and leaves a routine waiting to swap it back, so both
 * looks must be loaded on the first frame before any highlight.
 */
#include "economy/ChangeColor.h"

#include "economy/BuyAndSell.h"
#include "platform/fields.h"
#include "platform/input.h"

namespace sg {

namespace {

// The press that highlighted the spot must not also end the highlight.
constexpr float kPressGrace = 0.1f;

}  // namespace

void ChangeColor::on_first_frame() {
    mat0 = scene().resources().load<Material>("mat0");
    mat1 = scene().resources().load<Material>("Selector");
    rend = get<Renderer>();
}

// Without a renderer the swap is skipped, but the routine still starts.
void ChangeColor::Change() {
    gb = &object();
    if (rend) rend->set_material(mat1);
    start_routine(Rechange());
}

Routine ChangeColor::Rechange() {
    co_await wait_seconds(kPressGrace);
    // Polled only after the grace: a press 0.05 s in goes unnoticed, one at 0.3 s restores `mat0`.
    co_await wait_until([this] { return scene().input().pointer_went_down(); });
    if (rend) rend->set_material(mat0);
}

void ChangeColor::describe(Fields<ChangeColor>& f) {
    f.field("rend", &ChangeColor::rend);
    f.field("mat0", &ChangeColor::mat0);
    f.field("mat1", &ChangeColor::mat1);
    f.field("go", &ChangeColor::go);
    f.field("buy", &ChangeColor::buy);
    f.field("gb", &ChangeColor::gb);
}

SG_COMPONENT(ChangeColor)

}  // namespace sg
