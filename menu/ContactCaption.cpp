/*
 * Replaces a label's text, once on the first frame, with a shortened form of the address held in
 * the settings. A label assigned beforehand wins over the one on this object.
 */
#include "menu/ContactCaption.h"

#include "platform/fields.h"
#include "platform/settings.h"

namespace sg {

std::string ContactCaption::readable(std::string_view address) {
    for (std::string_view scheme : {"https://", "http://"}) {
        // substr stops at the end of a shorter address, so an empty one simply fails to match.
        if (address.substr(0, scheme.size()) != scheme) continue;
        address.remove_prefix(scheme.size());
        if (address.substr(0, 4) == "www.") address.remove_prefix(4);
        while (!address.empty() && address.back() == '/') address.remove_suffix(1);
        return std::string(address);
    }
    // An address with neither scheme gives an empty caption.
    return "";
}

void ContactCaption::on_first_frame() {
    if (!label) label = get<Label>();
    if (!label) return;
    const std::string caption = readable(scene().settings().text(setting));
    // without a usable address the scene's own words stay
    if (!caption.empty()) label->text = caption;
}

void ContactCaption::describe(Fields<ContactCaption>& f) {
    f.field("setting", &ContactCaption::setting);
    f.field("label", &ContactCaption::label);
}

SG_COMPONENT(ContactCaption)

}  // namespace sg
