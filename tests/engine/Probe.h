#pragma once
// A test component that writes what happens to it into a journal.
#include <string>
#include <vector>

#include "platform/scene.h"

namespace sg::testing {

std::vector<std::string>& journal();

class Probe : public Component {
public:
    std::string label = "probe";
    int count = 0;
    float amount = 0;
    ObjectRef other;
    Ref<Probe> partner;
    std::vector<int> numbers;
    bool spawn_in_start = false;  // spawns `other` (a template) in its first frame
    bool spawn_in_update = false;
    bool tappable = false;  // a player taps the object for it

    void on_create() override;
    void on_first_frame() override;
    void on_frame() override;
    void on_trigger_enter(Object& other_object) override;
    void on_collision_enter(Object& other_object) override;
    void on_press() override;
    void on_release() override;
    bool answers_taps() const override { return tappable; }
    void Bump() { ++count; }

    static const TypeInfo& static_type();
    static void describe(Fields<Probe>& f);
};

}  // namespace sg::testing
