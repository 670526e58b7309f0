// A dropped item lying in the world: a press moves it into the first free slot of the bar, as a copy
// of its inventory template, and leaves the pick-up effect where it lay.
#include "items/ItemScript.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "items/Inventory.h"
#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

// The inventory templates of two codes, each with a placement of its own under its slot, and the
// pick-up effect, itself turned.
struct DropFolder {
    // The folder is made before the first write because std::ofstream creates no missing
    // directories: without it the two item templates would silently not be written.
    DropFolder() {
        // The process id in the name keeps test processes running at the same time out of each
        // other's folder.
        root = std::filesystem::temp_directory_path() / ("spireguard-itemscript-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "ItemSlotPrefab");
        write("ItemSlotPrefab/ad", R"js({"name": "ad", "tag": "ad", "position": [0, 2, 0], "scale": [0.5, 0.5, 1]})js");
        write("ItemSlotPrefab/slow", R"js({"name": "slow", "tag": "slow", "position": [0, 2, 0]})js");
        write("PickUpEffect", R"js({"name": "PickUpEffect", "rotation": [0, 45, 0], "children": [{"name": "Sparks"}]})js");
    }
    ~DropFolder() { std::filesystem::remove_all(root); }
    // `path` is relative to the root and has no extension; `object` is the bare object text, which
    // gets its {"object": ...} wrapper here.
    void write(const std::string& path, const std::string& object) {
        std::ofstream(root / (path + ".template.json")) << R"js({"object": )js" << object << "}";
    }
    std::filesystem::path root;
};

// `position` is pasted in unquoted, so it must be a JSON array such as "[3, 0.5, 5]". The item is
// turned as well, so that a turn carried over to the effect would show.
std::string drop(const char* name, const char* code, const char* position) {
    return R"js({"name": ")js" + std::string(name) + R"js(", "position": )js" + position +
           R"js(, "rotation": [10, 30, 0], "components": [{"ItemScript": {
               "itemButton": {"resource": "ItemSlotPrefab/)js" + code + R"js("}, "effect": {"resource": "PickUpEffect"}}}]})js";
}

// The table on "GameManager", the bar's five slots spread out, and two dropped items.
const std::string kScene = R"js({"objects": [
    {"name": "GameManager", "components": [{"Inventory": {
        "isFull": [false, false, false, false, false],
        "slots": [{"object": "Canvas/Slot/Slot0"}, {"object": "Canvas/Slot/Slot1"}, {"object": "Canvas/Slot/Slot2"},
                  {"object": "Canvas/Slot/Slot3"}, {"object": "Canvas/Slot/Slot4"}]}}]},
    {"name": "Canvas", "children": [{"name": "Slot", "children": [
        {"name": "Slot0", "position": [100, 40, 0]}, {"name": "Slot1", "position": [160, 40, 0]},
        {"name": "Slot2", "position": [220, 40, 0]}, {"name": "Slot3", "position": [280, 40, 0]},
        {"name": "Slot4", "position": [340, 40, 0]}]}]},
    {"name": "Drops", "children": [)js" + drop("ad", "ad", "[3, 0.5, 5]") + "," +
                            drop("slow", "slow", "[-2, 0, 8]") + R"js(]}
]})js";

struct ItemScriptTest : ::testing::Test {
    ItemScriptTest() {
        tw.registry.add<Inventory>();
        tw.registry.add<ItemScript>();
        tw.load(kScene);
        tw.step();
    }
    Inventory& table() { return *tw.object("GameManager").get<Inventory>(); }
    // Sets one mark per character, 'X' for full. The text may not be longer than `isFull`, since
    // the index is unchecked. Only the table changes: a slot marked full here still has no child,
    // so `bar()` shows it as "-".
    void set_marks(const std::string& marks) {
        for (std::size_t i = 0; i < marks.size(); ++i) table().isFull[i] = marks[i] == 'X';
    }
    std::string marks() {
        std::string out;
        for (bool full : table().isFull) out += full ? 'X' : '-';
        return out;
    }
    // What the five slots hold, "-" for an empty one.
    std::string bar() {
        std::string out;
        for (int i = 0; i < 5; ++i) {
            Object& slot = tw.object("Canvas/Slot/Slot" + std::to_string(i));
            out += (i ? " " : "") + (slot.child_count() ? slot.child(0)->name() : std::string("-"));
        }
        return out;
    }
    // Goes through the world's tap and then runs one frame, so the checks that follow see the
    // state after that frame.
    void press(const char* item) {
        tw.world->tap(tw.object(std::string("Drops/") + item));
        tw.step();
    }
    std::vector<Object*> effects() {
        std::vector<Object*> found;
        for (Object* object : tw.world->scene_objects())
            if (object->name() == "PickUpEffect(Clone)") found.push_back(object);
        return found;
    }

    // Declared before `tw` because members are built in this order: the templates are on disk when
    // the world gets the root, and are removed only after the world is gone.
    DropFolder folder;
    TestWorld tw{folder.root};
};

void expect_near(vec3 actual, vec3 expected) {
    EXPECT_LT(glm::distance(actual, expected), 1e-4f) << actual.x << ", " << actual.y << ", " << actual.z;
}

TEST_F(ItemScriptTest, APressPutsTheItemIntoTheFirstFreeSlotAndLeavesTheEffectWhereItLay) {
    struct Case {
        const char* before;
        const char* after;
        int slot;
    };
    // The last two cases have a gap before a full slot: "XXX-X" gives 3 and "-X-X-" gives 0, so
    // neither counting the full slots nor going on after the last one would pass.
    for (Case c : {Case{"-----", "X----", 0}, Case{"X----", "XX---", 1}, Case{"XXX-X", "XXXXX", 3},
                   Case{"-X-X-", "XX-X-", 0}}) {
        SCOPED_TRACE(c.before);
        // Loaded afresh for each case, since the press before it used up the item and left a copy
        // and an effect behind.
        tw.load(kScene);
        tw.step();
        set_marks(c.before);
        press("ad");
        EXPECT_EQ(marks(), c.after);
        Object& slot = tw.object("Canvas/Slot/Slot" + std::to_string(c.slot));
        ASSERT_EQ(slot.child_count(), 1u);
        const Object& button = *slot.child(0);
        EXPECT_EQ(button.name(), "ad(Clone)");
        // the template's own placement, under the slot
        expect_near(button.local_position(), vec3(0, 2, 0));
        EXPECT_EQ(button.local_scale(), vec3(0.5f, 0.5f, 1));
        EXPECT_EQ(tw.world->find_any("Drops/ad"), nullptr) << "the dropped item is gone";

        const std::vector<Object*> sparks = effects();
        ASSERT_EQ(sparks.size(), 1u);
        expect_near(sparks[0]->position(), vec3(3, 0.5f, 5));
        // A quaternion and its negative are the same turn, hence the absolute value. Keeping the
        // template's 45 degrees would give a dot product of cos 22.5 = 0.924, far outside the
        // tolerance.
        EXPECT_LT(1 - std::abs(glm::dot(sparks[0]->rotation(), quat(1, 0, 0, 0))), 1e-6f)
            << "unturned, whatever the item's or the effect template's turn";
        EXPECT_EQ(sparks[0]->parent(), nullptr);
        EXPECT_NE(sparks[0]->find_child("Sparks"), nullptr);
    }
}

TEST_F(ItemScriptTest, WithEverySlotFullTheItemStaysToBePickedUpLater) {
    set_marks("XXXXX");
    press("ad");
    // One more frame, so that a removal or a copy arriving late would show too.
    tw.step();
    EXPECT_NE(tw.world->find_any("Drops/ad"), nullptr);
    EXPECT_EQ(bar(), "- - - - -");
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(marks(), "XXXXX");

    set_marks("XX-XX");  // a slot was emptied
    press("ad");
    EXPECT_EQ(bar(), "- - ad(Clone) - -");
    EXPECT_EQ(tw.world->find_any("Drops/ad"), nullptr);
}

TEST_F(ItemScriptTest, TwoItemsPressedInTheSameFrameGoToDifferentSlots) {
    set_marks("X----");
    ItemScript& ad = *tw.object("Drops/ad").get<ItemScript>();
    ItemScript& slow = *tw.object("Drops/slow").get<ItemScript>();
    // Called directly rather than through `press()`, which would run a frame after each one. The
    // marks go from "X----" to "XX---" to "XXX--" within the frame, so the first press must have
    // claimed its slot before the second looks.
    ad.on_press();
    slow.on_press();
    ad.on_press();  // pressed again before it has gone: no second copy
    tw.step();
    // Slot 0 reads "-" because it was only marked full.
    EXPECT_EQ(bar(), "- ad(Clone) slow(Clone) - -");
    EXPECT_EQ(marks(), "XXX--");
    EXPECT_EQ(effects().size(), 2u);
    EXPECT_EQ(tw.object("Drops").child_count(), 0u);

    // with one free slot the second of the frame stays
    tw.load(kScene);
    tw.step();
    set_marks("XXXX-");
    tw.object("Drops/ad").get<ItemScript>()->on_press();
    tw.object("Drops/slow").get<ItemScript>()->on_press();
    tw.step();
    EXPECT_EQ(bar(), "- - - - ad(Clone)");
    EXPECT_NE(tw.world->find_any("Drops/slow"), nullptr);
    // The refused press leaves no effect either.
    EXPECT_EQ(effects().size(), 1u);
}

}  // namespace
}  // namespace sg::testing
