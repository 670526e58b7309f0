#include "items/ItemCodes.h"

#include <algorithm>
#include <array>

#include "platform/resources.h"
#include "platform/scene.h"

namespace sg::items {

namespace {

// The basic items, in the order their words stand in a pair code, with the word each one is
// written as inside pair and OP codes ("critical" shortens to "crit").
struct Basic {
    std::string_view code, word;
};
constexpr std::array<Basic, 5> kBasics = {{{"ad", "ad"}, {"as", "as"}, {"poison", "poison"}, {"slow", "slow"}, {"critical", "crit"}}};

std::optional<std::size_t> basic_index(std::string_view code) {
    for (std::size_t i = 0; i < kBasics.size(); ++i)
        if (kBasics[i].code == code) return i;
    return std::nullopt;
}

}  // namespace

std::string_view code_of(std::string_view object_name) { return object_name.substr(0, object_name.find('(')); }

std::optional<Recipe> recipe_for(std::string_view first, std::string_view second) {
    const auto a = basic_index(first), b = basic_index(second);
    if (!a || !b) return std::nullopt;
    if (*a == *b) return Recipe{std::string(kBasics[*a].word) + "OP", 3};
    const auto [low, high] = std::minmax(*a, *b);
    return Recipe{std::string(kBasics[low].word) + "+" + std::string(kBasics[high].word), 2};
}

Object* put_in_slot(Scene& scene, std::string_view code, Object& slot) {
    std::string path(kSlotTemplatePrefix);
    path += code;
    Object* original = scene.resources().load_template(path);
    if (!original) return nullptr;
    Object* copy = scene.spawn(*original);
    copy->set_parent(&slot, true);
    copy->set_position(slot.position());
    copy->set_local_scale(slot.local_scale());
    return copy;
}

}  // namespace sg::items
