// The inventory bar: the shared table's helpers, and each slot keeping its entry true, writing what
// it holds to the store between waves and bringing the stored item back when the battle loads.
#include "items/Slot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "items/Inventory.h"
#include "items/ItemCodes.h"
#include "tests/engine/TestWorld.h"
#include "tests/items/ItemFolder.h"

namespace sg::testing {
namespace {

TEST(InventoryTable, TheFirstFreeSlotIsTheLowestOfTheFiveMarkedEmpty) {
    struct Case {
        std::vector<bool> isFull;
        int free;
    };
    const Case cases[] = {
        {{false, false, false, false, false}, 0},
        {{true, false, false, false, false}, 1},
        {{false, true, true, true, true}, 0},
        {{true, false, true, false, true}, 1},
        {{true, true, true, true, false}, 4},
        {{true, true, true, true, true}, -1},
        {{true, true, true, true, true, false}, -1},  // the bar has five slots; a longer table adds none
    };
    for (const Case& c : cases) {
        Inventory inventory;
        inventory.isFull = c.isFull;
        std::string marks;
        for (bool full : c.isFull) marks += full ? 'X' : '-';
        EXPECT_EQ(items::first_free_slot(inventory), c.free) << marks;
    }
}

// Pictures and inventory templates for three codes, and a template outside their folder.
struct BarFolder : ItemFolder {
    BarFolder()
        : ItemFolder("slot", {"ad", "ad+as", "poison"}, [](const std::string& code) {
              return R"js({"object": {"name": ")js" + code + R"js(", "tag": ")js" + code +
                     R"js(", "components": [{"ScreenRect": {"size_delta": [44, 44]}}, {"Picture": {"texture": "ITEM/)js" +
                     code + R"js("}}]}})js";
          }) {
        write("x.template.json", R"js({"object": {"name": "x"}})js");
    }
};

std::string slot(int i) {
    const std::string n = std::to_string(i);
    return R"js({"name": "Slot)js" + n + R"js(", "components": [{"ScreenRect": {"anchored_position": [)js" +
           std::to_string(-120 + 60 * i) + R"js(, 0], "size_delta": [50, 50]}}, {"Slot": {"i": )js" + n + "}}]}";
}

// The bar of five slots on the canvas, its table on "GameManager" and the start button.
std::string bar_scene(bool start_button_shown) {
    return R"js({"objects": [
        {"name": "GameManager", "components": [{"Inventory": {
            "isFull": [false, false, false, false, false],
            "slots": [{"object": "Canvas/Slot/Slot0"}, {"object": "Canvas/Slot/Slot1"}, {"object": "Canvas/Slot/Slot2"},
                      {"object": "Canvas/Slot/Slot3"}, {"object": "Canvas/Slot/Slot4"}]}}]},
        {"name": "Canvas", "components": [{"Canvas": {}}], "children": [
            {"name": "StartBut", "active": )js" +
           std::string(start_button_shown ? "true" : "false") + R"js(},
            {"name": "Slot", "components": [{"ScreenRect": {"anchored_position": [0, -140], "size_delta": [320, 60]}}],
             "children": [)js" +
           slot(0) + "," + slot(1) + "," + slot(2) + "," + slot(3) + "," + slot(4) + R"js(]}
        ]}
    ]})js";
}

struct SlotTest : ::testing::Test {
    SlotTest() {
        tw.registry.add<Inventory>();
        tw.registry.add<Slot>();
    }
    void load(bool start_button_shown = true) { tw.load(bar_scene(start_button_shown)); }
    Object& bar_slot(int i) { return tw.object("Canvas/Slot/Slot" + std::to_string(i)); }
    Inventory& table() { return *tw.object("GameManager").get<Inventory>(); }
    // What the five slots hold, "-" for an empty one.
    std::string bar() {
        std::string out;
        for (int i = 0; i < 5; ++i) {
            Object& s = bar_slot(i);
            out += (i ? " " : "") + (s.child_count() ? s.child(0)->name() : std::string("-"));
        }
        return out;
    }
    std::string marks() {
        std::string out;
        for (bool full : table().isFull) out += full ? 'X' : '-';
        return out;
    }
    std::string stored(int i) { return tw.store.get_string("Slot" + std::to_string(i), "(none)"); }

    BarFolder folder;
    TestWorld tw{folder.root};
};

TEST_F(SlotTest, TheSlotObjectsAreFoundByIndex) {
    load();
    tw.step();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(items::slot_object(*tw.world, i), &bar_slot(i)) << i;
    for (int i : {-1, 5, 100}) EXPECT_EQ(items::slot_object(*tw.world, i), nullptr) << i;
}

TEST_F(SlotTest, EachSlotBringsBackTheItemStoredUnderItsIndex) {
    tw.store.set_string("Slot0", "ad(Clone)");
    tw.store.set_string("Slot2", "ad+as(Clone)");  // a pair code: only the bracket ends it
    tw.store.set_string("Slot4", "poison");
    load();
    tw.step();
    EXPECT_EQ(bar(), "ad(Clone) - ad+as(Clone) - poison(Clone)");
    EXPECT_EQ(marks(), "X-X-X") << "the table follows what the slots hold from the first frame";
    for (int i : {0, 2, 4})
        EXPECT_LT(glm::distance(bar_slot(i).child(0)->position(), bar_slot(i).position()), 1e-3f) << i;
    EXPECT_EQ(bar_slot(2).get<Slot>()->defaultValue, "ad+as(Clone)");
    EXPECT_EQ(bar_slot(1).get<Slot>()->defaultValue, "");
    // between waves the names of the copies are written back, and they restore the same bar again
    EXPECT_EQ(stored(0), "ad(Clone)");
    EXPECT_EQ(stored(4), "poison(Clone)");
    load();
    tw.step();
    EXPECT_EQ(bar(), "ad(Clone) - ad+as(Clone) - poison(Clone)");
}

TEST_F(SlotTest, AStoredValueWithoutATemplateRestoresNothing) {
    // an empty value, a missing key, a code of another version and a path out of the folder
    tw.store.set_string("Slot0", "");
    tw.store.set_string("Slot2", "sword(Clone)");
    tw.store.set_string("Slot3", "../x");
    tw.store.set_string("Slot4", "(Clone)");
    load();
    tw.step();
    EXPECT_EQ(bar(), "- - - - -");
    EXPECT_EQ(marks(), "-----");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(stored(i), "") << "the empty slot " << i << " is written as empty";
}

TEST_F(SlotTest, ItsEntryFollowsWhetherItHoldsAnItem) {
    load();
    tw.step();
    table().isFull[1] = true;  // a stale mark on an empty slot
    items::put_in_slot(*tw.world, "poison", bar_slot(3));
    tw.step();
    EXPECT_EQ(marks(), "---X-");
    tw.world->destroy(*bar_slot(3).child(0));
    tw.step();  // the item goes at the end of this frame
    tw.step();
    EXPECT_EQ(marks(), "-----");
}

TEST_F(SlotTest, WhatTheBarHoldsIsWrittenOnlyWhileTheStartButtonIsShown) {
    tw.store.set_string("Slot0", "ad(Clone)");
    load(false);  // the battle loads with a wave running
    tw.step();
    EXPECT_EQ(bar(), "ad(Clone) - - - -");
    items::put_in_slot(*tw.world, "poison", bar_slot(1));  // picked up during the wave
    tw.world->destroy(*bar_slot(0).child(0));             // and the stored one used
    tw.step(3);
    EXPECT_EQ(marks(), "-X---");
    EXPECT_EQ(stored(0), "ad(Clone)");
    EXPECT_EQ(stored(1), "(none)");

    tw.object("Canvas/StartBut").set_active(true);  // the wave is over
    tw.step();
    EXPECT_EQ(stored(0), "");
    EXPECT_EQ(stored(1), "poison(Clone)");

    tw.object("Canvas/StartBut").set_active(false);  // the next wave
    items::put_in_slot(*tw.world, "ad+as", bar_slot(4));
    tw.step(2);
    EXPECT_EQ(stored(4), "") << "still as the last wave left it";
}

}  // namespace
}  // namespace sg::testing
