#pragma once
// Presentation only: a projectile's short tail, the line strip on its own object through where it
// was over its last few frames.
#include "platform/scene.h"

namespace sg {

class LineStrip;

class Trail : public Component {
public:
    static constexpr bool kReusable = true;  // a spent projectile's tail serves the next shot's

    int points = 5;  // the head and the frames behind it

    void on_first_frame() override;
    void on_frame() override;

    static const TypeInfo& static_type();
    static void describe(Fields<Trail>& f);

private:
    Ref<LineStrip> line_;
};

}  // namespace sg
