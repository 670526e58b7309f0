// An item in the inventory bar: pressed while the craft panel is open it moves into a free input,
// otherwise onto the first empty item slot of the tower selected last.
#include "items/ItemAtama.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "battle/GameManager.h"
#include "items/Inventory.h"
#include "items/ItemCodes.h"
#include "items/ItemCraft.h"
#include "tests/engine/TestWorld.h"
#include "tests/items/ItemFolder.h"
#include "towers/TowerManager.h"

namespace sg::testing {
namespace {

constexpr const char* kCodes[] = {"ad", "as", "critical", "poison", "slow", "poison+slow"};

// Inventory templates laid out as the game's own: named and tagged with the code, a button on the
// item itself running AssignItem.
std::string atama_template(const std::string& code) {
    return R"js({"object": {"name": ")js" + code + R"js(", "tag": ")js" + code + R"js(", "components": [
        {"ScreenRect": {"size_delta": [44, 44]}}, {"Picture": {"texture": "ITEM/)js" + code + R"js("}},
        {"ItemAtama": {}},
        {"Button": {"on_click": [{"target": {"object": "."}, "operation": "ItemAtama.AssignItem"}]}}]}})js";
}


std::string slot(int i) {
    return R"js({"name": "Slot)js" + std::to_string(i) + R"js(", "components": [{"ScreenRect": {"anchored_position": [)js" +
           std::to_string(-120 + 60 * i) + R"js(, 0], "size_delta": [50, 50]}}]})js";
}

std::string raw_input(const char* name, int x) {
    return R"js({"name": ")js" + std::string(name) + R"js(", "components": [{"ScreenRect": {"anchored_position": [)js" +
           std::to_string(x) + R"js(, 10], "size_delta": [56, 56]}}], "children": [{"name": "Raw", "components": [
               {"ScreenRect": {"size_delta": [48, 48]}}, {"Picture": {"raycast_target": false}}]}]})js";
}

// "GameManager", the bar and the craft panel above it on the canvas, two towers with item slots and
// one without.
std::string scene(bool panel_shown) {
    return R"js({"objects": [
        {"name": "GameManager", "components": [
            {"GameManager": {}},
            {"Inventory": {"isFull": [false, false, false, false, false],
                "slots": [{"object": "Canvas/Slot/Slot0"}, {"object": "Canvas/Slot/Slot1"}, {"object": "Canvas/Slot/Slot2"},
                          {"object": "Canvas/Slot/Slot3"}, {"object": "Canvas/Slot/Slot4"}]}},
            {"ItemCraft": {"item0": {"object": "Canvas/ItemCraft/All/item0/Raw"},
                           "item1": {"object": "Canvas/ItemCraft/All/item1/Raw"}}}]},
        {"name": "Canvas", "components": [{"Canvas": {}}], "children": [
            {"name": "Slot", "components": [{"ScreenRect": {"anchored_position": [0, -140], "size_delta": [320, 60]}}],
             "children": [)js" +
           slot(0) + "," + slot(1) + "," + slot(2) + "," + slot(3) + "," + slot(4) + R"js(]},
            {"name": "ItemCraft", "active": )js" +
           (panel_shown ? "true" : "false") + R"js(,
             "components": [{"ScreenRect": {"anchored_position": [0, 100], "size_delta": [300, 170]}}], "children": [
                {"name": "All", "components": [{"ScreenRect": {"size_delta": [300, 170]}}], "children": [)js" +
           raw_input("item0", -70) + "," + raw_input("item1", 70) + R"js(]}]}
        ]},
        {"name": "AllTowers", "children": [
            {"name": "yol (1)", "tag": "Normal", "components": [{"TowerManager": {}}]},
            {"name": "yol (2)", "tag": "tesla", "components": [{"TowerManager": {}}]},
            {"name": "Bare"}
        ]}
    ]})js";
}

struct ItemAtamaTest : ::testing::Test {
    ItemAtamaTest() {
        tw.registry.add<GameManager>();
        tw.registry.add<Inventory>();
        tw.registry.add<ItemCraft>();
        tw.registry.add<ItemAtama>();
        tw.registry.add<TowerManager>();
    }
    // The scene with these codes in the bar's first slots, every item past its first frame.
    void load(bool panel_shown, std::initializer_list<const char*> bar) {
        tw.load(scene(panel_shown));
        int i = 0;
        for (const char* code : bar) ASSERT_NE(items::put_in_slot(*tw.world, code, bar_slot(i++)), nullptr) << code;
        tw.step();
    }
    Object& bar_slot(int i) { return tw.object("Canvas/Slot/Slot" + std::to_string(i)); }
    Object& item(int slot) {
        Object* held = bar_slot(slot).child(0);
        if (!held) throw std::runtime_error("slot " + std::to_string(slot) + " is empty");
        return *held;
    }
    // The item of that slot pressed as a player presses it.
    void press(int slot) {
        tw.world->tap(item(slot));
        tw.step();
    }
    bool holds(int slot) { return bar_slot(slot).child_count() > 0; }
    void select(const char* tower) {
        tw.object("GameManager").get<GameManager>()->tempTowerName = tower;
        tw.step();
    }
    TowerManager& tower(const char* name) { return *tw.object(std::string("AllTowers/") + name).get<TowerManager>(); }
    std::string slots_of(const char* name) {
        const TowerManager& t = tower(name);
        return "[" + t.Item0 + "|" + t.Item1 + "|" + t.Item2 + "]";
    }
    ItemCraft& crafting() { return *tw.object("GameManager").get<ItemCraft>(); }
    Picture& input(int n) { return *tw.object("Canvas/ItemCraft/All/item" + std::to_string(n) + "/Raw").get<Picture>(); }
    // The pictures the two inputs show and the codes beside them.
    std::string panel() {
        auto shown = [](const Picture& p) { return p.shows_picture() ? p.picture_name() : std::string("-"); };
        return shown(input(0)) + " " + shown(input(1)) + " (" + crafting().item0name + ", " + crafting().item1name + ")";
    }

    ItemFolder folder{"itematama", {std::begin(kCodes), std::end(kCodes)}, atama_template};
    TestWorld tw{folder.root};
};

TEST_F(ItemAtamaTest, WhileThePanelIsShownAnItemMovesIntoTheFirstEmptyInput) {
    load(true, {"ad", "poison+slow", "slow"});
    select("yol (1)");  // a selected tower does not take items while the panel is open

    press(0);
    EXPECT_EQ(panel(), "ad - (ad, )");
    EXPECT_FALSE(holds(0)) << "the item left the bar";
    press(1);
    EXPECT_EQ(panel(), "ad poison+slow (ad, poison+slow)");
    EXPECT_FALSE(holds(1));

    press(2);  // both inputs taken
    EXPECT_EQ(panel(), "ad poison+slow (ad, poison+slow)");
    EXPECT_TRUE(holds(2)) << "the item keeps its slot";

    input(0).texture = nullptr;  // the first input was emptied
    press(2);
    EXPECT_EQ(panel(), "slow poison+slow (slow, poison+slow)");
    EXPECT_FALSE(holds(2));
    EXPECT_EQ(slots_of("yol (1)"), "[||]");
}

TEST_F(ItemAtamaTest, WithThePanelHiddenItemsFillTheSelectedTowersSlotsInOrder) {
    load(false, {"ad", "as", "poison", "slow", "critical"});
    select("yol (1)");

    press(0);
    EXPECT_EQ(slots_of("yol (1)"), "[ad||]") << "the item's tag, its code";
    press(1);
    press(2);
    EXPECT_EQ(slots_of("yol (1)"), "[ad|as|poison]");
    EXPECT_FALSE(holds(0) || holds(1) || holds(2));

    press(3);  // all three slots hold an item
    EXPECT_EQ(slots_of("yol (1)"), "[ad|as|poison]");
    EXPECT_TRUE(holds(3));

    tower("yol (1)").Item1 = "";  // the middle slot was emptied
    press(3);
    EXPECT_EQ(slots_of("yol (1)"), "[ad|slow|poison]");
    EXPECT_FALSE(holds(3));
    EXPECT_EQ(panel(), "- - (, )") << "the hidden panel takes nothing";

    tw.object("Canvas/ItemCraft").set_active(true);  // once it opens the panel comes first
    tower("yol (1)").Item2 = "";
    tw.step();
    press(4);
    EXPECT_EQ(panel(), "critical - (critical, )");
    EXPECT_EQ(slots_of("yol (1)"), "[ad|slow|]");
}

TEST_F(ItemAtamaTest, AnItemGoesOntoTheTowerSelectedLast) {
    load(false, {"ad", "as", "slow"});
    select("yol (1)");
    press(0);
    select("yol (2)");
    press(1);
    EXPECT_EQ(slots_of("yol (1)"), "[ad||]");
    EXPECT_EQ(slots_of("yol (2)"), "[as||]");
    select("yol (1)");
    press(2);
    EXPECT_EQ(slots_of("yol (1)"), "[ad|slow|]");
}

TEST_F(ItemAtamaTest, WithoutATowerToEquipTheItemStays) {
    // nothing selected since the start, a name no tower has, a tower without item slots, a tower gone
    for (const char* selected : {"", "yol (9)", "Bare", "yol (2)"}) {
        SCOPED_TRACE(std::string("\"") + selected + "\"");
        load(false, {"ad"});
        select(selected);
        if (std::string(selected) == "yol (2)") {
            tw.world->destroy(tw.object("AllTowers/yol (2)"));
            tw.step();
        }
        press(0);
        tw.step();
        EXPECT_TRUE(holds(0));
        EXPECT_EQ(item(0).name(), "ad(Clone)");
        EXPECT_EQ(slots_of("yol (1)"), "[||]");
    }
}

TEST_F(ItemAtamaTest, ItemsAssignedInTheSameFrameTakeOnePlaceEach) {
    load(true, {"ad", "as", "slow"});
    ItemAtama& ad = *item(0).get<ItemAtama>();
    ItemAtama& as = *item(1).get<ItemAtama>();
    ad.AssignItem();
    ad.AssignItem();  // already on its way: it takes no second input
    as.AssignItem();
    tw.step();
    EXPECT_EQ(panel(), "ad as (ad, as)");
    EXPECT_TRUE(holds(2));

    load(false, {"ad", "as"});
    select("yol (2)");
    ItemAtama& first = *item(0).get<ItemAtama>();
    first.AssignItem();
    first.AssignItem();
    item(1).get<ItemAtama>()->AssignItem();
    tw.step();
    EXPECT_EQ(slots_of("yol (2)"), "[ad|as|]");
}

}  // namespace
}  // namespace sg::testing
