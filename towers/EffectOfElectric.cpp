#include "towers/EffectOfElectric.h"

#include "platform/fields.h"

namespace sg {

namespace {

constexpr float kStartWidth = 0.3f;
constexpr float kEndWidth = 0;

}  // namespace

void EffectOfElectric::on_first_frame() { line = get<LineStrip>(); }

void EffectOfElectric::on_frame() {
    if (!line) return;
    // two points at least, whatever the scene gave the line, so both ends have a place
    if (line->points.size() < 2) line->set_point_count(2);
    line->set_point(0, object().position());
    if (target) line->set_point(1, target->position());
    line->start_width = kStartWidth;
    line->end_width = kEndWidth;
}

void EffectOfElectric::describe(Fields<EffectOfElectric>& f) {
    f.field("line", &EffectOfElectric::line);
    f.field("target", &EffectOfElectric::target);
}

SG_COMPONENT(EffectOfElectric)

}  // namespace sg
