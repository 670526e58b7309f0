#pragma once
// The names of the items in the inventory bar, one caption under each slot: the item a slot holds
// is its first child, tagged with the item's code. Presentation only; the names are the scene's
// table from item codes to the names a player reads.
#include <array>
#include <string>
#include <vector>

#include "platform/scene.h"

namespace sg {

class SlotCaptions : public Component {
public:
    std::vector<ObjectRef> slots;     // the bar's slots
    std::vector<ObjectRef> captions;  // a label under each
    std::vector<std::string> codes;   // item codes and their names, side by side
    std::vector<std::string> names;

    void on_frame() override;

    static const TypeInfo& static_type();
    static void describe(Fields<SlotCaptions>& f);

private:
    std::array<std::string, 8> shown_{};  // the item code each caption was written for
};

}  // namespace sg
