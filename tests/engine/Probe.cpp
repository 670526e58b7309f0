/*
 * Writes the calls a Probe receives into a journal shared by the whole process, as a verb followed
 * by the probe's label, so that tests can compare the order of events. The journal outlives a
 * single test, so tests clear it first. The describe function ties the names used in scene files
 * to the members and offers Bump as an operation for buttons.
 */
#include "tests/engine/Probe.h"

#include "platform/fields.h"

namespace sg::testing {

std::vector<std::string>& journal() {
    static std::vector<std::string> entries;
    return entries;
}

void Probe::on_create() { journal().push_back("awake " + label); }
void Probe::on_first_frame() {
    journal().push_back("start " + label);
    if (spawn_in_start && other) scene().spawn(*other);
}
void Probe::on_frame() {
    journal().push_back("update " + label);
    if (spawn_in_update && other) {
        // Cleared before the spawn, so the template is spawned once and not in each later frame.
        spawn_in_update = false;
        scene().spawn(*other);
    }
}
void Probe::on_trigger_enter(Object& o) { journal().push_back("trigger " + label + " " + o.name()); }
void Probe::on_collision_enter(Object& o) { journal().push_back("collision " + label + " " + o.name()); }
void Probe::on_press() { journal().push_back("press " + label); }
void Probe::on_release() { journal().push_back("release " + label); }

void Probe::describe(Fields<Probe>& f) {
    f.field("label", &Probe::label);
    f.field("count", &Probe::count);
    f.field("amount", &Probe::amount);
    f.field("other", &Probe::other);
    f.field("partner", &Probe::partner);
    f.field("numbers", &Probe::numbers);
    f.field("spawn_in_start", &Probe::spawn_in_start);
    f.field("spawn_in_update", &Probe::spawn_in_update);
    f.field("tappable", &Probe::tappable);
    f.operation("Bump", &Probe::Bump);
}

}  // namespace sg::testing

namespace sg::testing {
SG_COMPONENT(Probe)
}
