#pragma once
// The item codes and what is derived from them: the code inside an inventory object's name, the
// crafting recipes, and putting a copy of an item's inventory template into a slot of the bar.
#include <optional>
#include <string>
#include <string_view>

namespace sg {

class Object;
class Scene;

namespace items {

inline constexpr std::string_view kPicturePrefix = "ITEM/";            // + code: the item's picture
inline constexpr std::string_view kSlotTemplatePrefix = "ItemSlotPrefab/";  // + code: its inventory template

// The code an inventory object stands for: its name up to the first "(" ("adOP(Clone)" is "adOP").
std::string_view code_of(std::string_view object_name);

// What two basic items craft into, in either order: the pair item of two different ones (succeeds
// one time in 2), the OP item of two equal ones (one time in 3). Anything else crafts nothing.
struct Recipe {
    std::string result;
    int odds;  // the roll is a whole number in [0, odds); 1 succeeds
};
std::optional<Recipe> recipe_for(std::string_view first, std::string_view second);

// A copy of the inventory template of `code` placed in the bar's slot: the slot becomes its parent,
// it stands on the slot's position and takes the slot's own scale. Null when there is no template
// for the code (a save from another version, say): nothing is placed.
Object* put_in_slot(Scene& scene, std::string_view code, Object& slot);

}  // namespace items
}  // namespace sg
