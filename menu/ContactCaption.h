#pragma once
// A contact button's caption: where the button leads, read from the same setting the button opens
// ("instagram.com/spireguard.game" for "https://www.instagram.com/spireguard.game/"), so the
// button tells the truth whatever address the settings give.
#include <string>
#include <string_view>

#include "platform/scene.h"
#include "platform/ui.h"

namespace sg {

class ContactCaption : public Component {
public:
    std::string setting;  // the setting holding the address, e.g. "contact.first"
    Ref<Label> label;     // where the caption is written; its own label when unset

    void on_first_frame() override;

    // The address as a player reads it: without its scheme, "www." and a trailing "/"; "" for
    // anything that is not an http or https address (the button then opens nothing either).
    static std::string readable(std::string_view address);

    static const TypeInfo& static_type();
    static void describe(Fields<ContactCaption>& f);
};

}  // namespace sg
