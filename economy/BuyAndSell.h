#pragma once
// A spot's old shop component, kept so that a highlight can still refer to it; it holds a few values
// and does nothing with them.
#include "platform/math.h"
#include "platform/scene.h"

namespace sg {

class ChangeColor;
class Money;

class BuyAndSell : public Component {
public:
    float range = 0;
    Ref<ChangeColor> cc;
    Ref<Money> money;
    Ray ray;  // a pointer ray it once cast; no scene value can set it, so the table leaves it out

    static const TypeInfo& static_type();
    static void describe(Fields<BuyAndSell>& f);
};

}  // namespace sg
