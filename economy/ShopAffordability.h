#pragma once
// The shop's tower buttons the balance cannot pay for are shown greyed, the others in their own
// colours. Presentation only: a greyed button still takes its tap, which shows "Not Enough Money !!"
// as before.
#include <vector>

#include "platform/math.h"
#include "platform/scene.h"

namespace sg {

class Money;

class ShopAffordability : public Component {
public:
    std::vector<ObjectRef> buttons;  // the buy buttons, by tower kind code (0 normal to 3 tesla)
    vec4 greyed{0.3f, 0.3f, 0.32f, 0.9f};

    void on_first_frame() override;
    void on_frame() override;

    static const TypeInfo& static_type();
    static void describe(Fields<ShopAffordability>& f);

private:
    Ref<Money> money_;
    std::vector<vec4> own_colors_;
    std::vector<int> shown_;  // -1 unknown, 0 greyed, 1 affordable
};

}  // namespace sg
