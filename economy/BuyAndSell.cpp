/*
 * Ties three of the component's members to the names under which scene values can set them.
 */
#include "economy/BuyAndSell.h"

#include "economy/ChangeColor.h"
#include "economy/Money.h"
#include "platform/fields.h"

namespace sg {

void BuyAndSell::describe(Fields<BuyAndSell>& f) {
    f.field("range", &BuyAndSell::range);
    f.field("cc", &BuyAndSell::cc);
    f.field("money", &BuyAndSell::money);
}

SG_COMPONENT(BuyAndSell)

}  // namespace sg
