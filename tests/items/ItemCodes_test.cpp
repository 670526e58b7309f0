// The item codes: the code inside an inventory object's name, the crafting recipes, and a copy of a
// code's inventory template put into a slot of the bar.
#include "items/ItemCodes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <string>

#include "tests/engine/TestWorld.h"
#include "tests/items/ItemFolder.h"

namespace sg::testing {
namespace {

using items::code_of;
using items::put_in_slot;
using items::recipe_for;

TEST(ItemCodes, TheCodeOfANameIsWhatComesBeforeTheFirstBracket) {
    struct Case {
        const char* name;
        const char* code;
    };
    const Case cases[] = {
        {"poison+slow(Clone)", "poison+slow"},
        {"adOP(Clone)", "adOP"},
        {"ad(Clone)(Clone)", "ad"},
        {"critical", "critical"},
        {"as+crit", "as+crit"},
        {"(Clone)", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(code_of(c.name), c.code) << c.name;
}

// Every recipe there is, written out: the ten pairs in the order their words stand in the code, and
// the five OP items ("critical" is written "crit" inside both).
struct Expected {
    const char* first;
    const char* second;
    const char* result;
    int odds;
};
constexpr Expected kRecipes[] = {
    {"ad", "as", "ad+as", 2},           {"ad", "critical", "ad+crit", 2},     {"ad", "poison", "ad+poison", 2},
    {"ad", "slow", "ad+slow", 2},       {"as", "critical", "as+crit", 2},     {"as", "poison", "as+poison", 2},
    {"as", "slow", "as+slow", 2},       {"poison", "critical", "poison+crit", 2}, {"poison", "slow", "poison+slow", 2},
    {"slow", "critical", "slow+crit", 2}, {"ad", "ad", "adOP", 3},             {"as", "as", "asOP", 3},
    {"critical", "critical", "critOP", 3}, {"poison", "poison", "poisonOP", 3}, {"slow", "slow", "slowOP", 3},
};
constexpr const char* kBasics[] = {"ad", "as", "critical", "poison", "slow"};

TEST(ItemCodes, EveryTwoBasicItemsCraftTheirPairOrOPItemInEitherOrder) {
    for (const Expected& e : kRecipes) {
        for (bool swapped : {false, true}) {
            const char* a = swapped ? e.second : e.first;
            const char* b = swapped ? e.first : e.second;
            SCOPED_TRACE(std::string(a) + " + " + b);
            const auto recipe = recipe_for(a, b);
            ASSERT_TRUE(recipe.has_value());
            EXPECT_EQ(recipe->result, e.result);
            EXPECT_EQ(recipe->odds, e.odds);
        }
    }
    // all 25 ordered combinations of the basics give exactly those fifteen results
    std::set<std::string> results;
    for (const char* a : kBasics)
        for (const char* b : kBasics)
            if (const auto recipe = recipe_for(a, b)) results.insert(recipe->result);
    EXPECT_EQ(results.size(), std::size(kRecipes));
}

TEST(ItemCodes, OnlyTwoBasicItemsMakeARecipe) {
    // crafted items, the short word, wrong case, object names and nothing at all
    const char* const others[] = {"crit",  "ad+as", "poison+crit", "adOP", "critOP", "", "AD",
                                  "Critical", "Slow", "ad(Clone)", " ad", "ad ", "adad"};
    for (const char* other : others) {
        SCOPED_TRACE(std::string("\"") + other + "\"");
        EXPECT_FALSE(recipe_for(other, other).has_value());
        for (const char* basic : kBasics) {
            EXPECT_FALSE(recipe_for(other, basic).has_value()) << basic;
            EXPECT_FALSE(recipe_for(basic, other).has_value()) << basic;
        }
    }
}

// The inventory templates of two codes, with their pictures, as the game's own are laid out, but
// placed and scaled in the template so that a slot's own placement shows; and a template lying
// outside the folder of inventory templates.
struct SlotTemplates : ItemFolder {
    SlotTemplates()
        : ItemFolder("itemcodes", {"ad", "poison+slow"}, [](const std::string& code) {
              return R"js({"object": {"name": ")js" + code + R"js(", "tag": ")js" + code +
                     R"js(", "position": [7, 7, 7], "scale": [3, 3, 3], "components": [
                    {"ScreenRect": {"size_delta": [44, 44]}}, {"Picture": {"texture": "ITEM/)js" + code + R"js("}}]}})js";
          }) {
        write("x.template.json", R"js({"object": {"name": "x"}})js");
    }
};

// A bar of slots on the canvas, as in the battle, and a slot held by a moved and scaled plain parent.
constexpr const char* kSlotsScene = R"js({"objects": [
    {"name": "Canvas", "components": [{"Canvas": {}}], "children": [
        {"name": "Slot", "components": [{"ScreenRect": {"anchored_position": [0, -140], "size_delta": [300, 60]}}],
         "children": [
            {"name": "Slot0", "scale": [0.8, 0.8, 1],
             "components": [{"ScreenRect": {"anchored_position": [-110, 0], "size_delta": [50, 50]}}]}
        ]}
    ]},
    {"name": "Holder", "position": [100, 50, 4], "scale": [2, 2, 2], "children": [
        {"name": "Slot1", "position": [10, -3, 0], "scale": [0.5, 0.5, 1]}
    ]}
]})js";

struct PutInSlotTest : ::testing::Test {
    PutInSlotTest() {
        tw.load(kSlotsScene);
        tw.step();
    }
    SlotTemplates folder;
    TestWorld tw{folder.root};
};

TEST_F(PutInSlotTest, TheCopyBecomesTheSlotsChildOnItsPositionWithItsOwnScale) {
    struct Case {
        const char* slot;
        const char* code;
    };
    for (Case c : {Case{"Canvas/Slot/Slot0", "ad"}, Case{"Holder/Slot1", "poison+slow"}}) {
        SCOPED_TRACE(c.slot);
        Object& slot = tw.object(c.slot);
        Object* copy = put_in_slot(*tw.world, c.code, slot);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->name(), std::string(c.code) + "(Clone)");
        EXPECT_EQ(copy->tag(), c.code);
        EXPECT_EQ(copy->parent(), &slot);
        ASSERT_EQ(slot.child_count(), 1u);
        EXPECT_LT(glm::distance(copy->position(), slot.position()), 1e-3f)
            << copy->position().x << ", " << copy->position().y << ", " << copy->position().z;
        EXPECT_EQ(copy->local_scale(), slot.local_scale()) << "the slot's own scale, not the template's";
        ASSERT_NE(copy->get<Picture>(), nullptr);
        EXPECT_EQ(copy->get<Picture>()->picture_name(), c.code);
        tw.step();
        EXPECT_LT(glm::distance(copy->position(), slot.position()), 1e-3f) << "it stays put";
    }
}

TEST_F(PutInSlotTest, ACodeWithoutATemplatePlacesNothing) {
    Object& slot = tw.object("Canvas/Slot/Slot0");
    const std::size_t objects = tw.world->object_count();
    // a save from another version, a code in the wrong case, and paths that reach elsewhere
    for (const char* code : {"nothing", "AD", "", "../x", "../ItemSlotPrefab/ad", "./ad", "/ad", "ad/", "ad\\..\\x"}) {
        SCOPED_TRACE(std::string("\"") + code + "\"");
        EXPECT_EQ(put_in_slot(*tw.world, code, slot), nullptr);
        EXPECT_EQ(slot.child_count(), 0u);
        EXPECT_EQ(tw.world->object_count(), objects);
    }
}

}  // namespace
}  // namespace sg::testing
