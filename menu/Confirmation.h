#pragma once
// A question asked before something that cannot be undone ("Reset progress"): the panel on this
// object is shown by Ask and hidden by Dismiss. Its own buttons carry what the answer does, so the
// operation asked about runs exactly as it would without the question, only one tap later.
#include "platform/scene.h"

namespace sg {

class Confirmation : public Component {
public:
    void Ask();
    void Dismiss();

    static const TypeInfo& static_type();
    static void describe(Fields<Confirmation>& f);
};

}  // namespace sg
