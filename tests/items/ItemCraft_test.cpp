// The craft panel's work: two items in the input pictures become their pair or OP item with a fixed
// chance, a result goes into the lowest free slot under the blinking marker, and a combination that
// crafts nothing goes back to the bar with a warning.
#include "items/ItemCraft.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "items/Inventory.h"
#include "items/Slot.h"
#include "tests/engine/ScriptedRandom.h"
#include "tests/engine/TestWorld.h"
#include "tests/items/ItemFolder.h"

namespace sg::testing {
namespace {

// Calls Craft() directly on a small scene and checks what happens to the two input pictures, the
// five slots, the warning box and the marker. Every test goes through the fixture: load() fills
// the bar from the store and builds the scene, put() fills an input, and the random numbers come
// from a script that also records the ranges asked for. The expected order inside Craft() shows in
// the results: no recipe means the inputs go back to the bar, a full bar refuses the craft, and
// only then is a roll made. Timed checks take the clock just before the press and step frames from
// there.
constexpr const char* kCodes[] = {"ad",        "as",          "critical",    "poison",   "slow",     "ad+as",   "ad+crit",
                                  "ad+poison", "ad+slow",     "as+crit",     "as+poison", "as+slow", "poison+crit",
                                  "poison+slow", "slow+crit", "adOP",        "asOP",     "critOP",  "poisonOP", "slowOP"};

// The inventory template of an item: named and tagged with its code, showing its picture.
std::string craft_template(const std::string& code) {
    // Tag and object name are both the bare code, so a copy placed in a slot reads as
    // "ad+as(Clone)" in bar(). The picture path is the same "ITEM/" plus code that put() loads.
    // There is no button, since these tests call Craft() themselves.
    return R"js({"object": {"name": ")js" + code + R"js(", "tag": ")js" + code +
           R"js(", "components": [{"Picture": {"texture": "ITEM/)js" + code + R"js("}}]}})js";
}


// none leaves the manager out of the scene, while hidden puts it in but inactive. The two are kept
// apart because both must count as no tutorial.
enum class Tutorial { none, shown, hidden };

// Each slot gets a place of its own, 60 units from the next: slot 1 stands at x 160 and slot 3 at
// x 280, all at y 40. The marker tests depend on this to tell which slot the marker went to.
std::string slot(int i) {
    const std::string n = std::to_string(i);
    return R"js({"name": "Slot)js" + n + R"js(", "position": [)js" + std::to_string(100 + 60 * i) +
           R"js(, 40, 0], "components": [{"Slot": {"i": )js" + n + "}}]}";
}

// "GameManager" with the table and the crafting, the bar, the panel with its hidden warning box,
// the hidden marker, and the tutorial's manager if it runs.
std::string craft_scene(Tutorial tutorial) {
    // The marker starts at y -50, away from every slot, so finding it on a slot proves that the
    // craft moved it. This text ends after the canvas with the list of objects still open, so that
    // the tutorial's manager can be appended.
    std::string scene = R"js({"objects": [
        {"name": "GameManager", "components": [
            {"Inventory": {"isFull": [false, false, false, false, false],
                "slots": [{"object": "Canvas/Slot/Slot0"}, {"object": "Canvas/Slot/Slot1"}, {"object": "Canvas/Slot/Slot2"},
                          {"object": "Canvas/Slot/Slot3"}, {"object": "Canvas/Slot/Slot4"}]}},
            {"ItemCraft": {"item0": {"object": "Canvas/ItemCraft/All/item0/Raw"},
                "item1": {"object": "Canvas/ItemCraft/All/item1/Raw"}, "craftedItem": {"object": "Canvas/ItemCraft/Crafted"},
                "warning": {"object": "Canvas/ItemCraft/Warning"}, "warningText": {"object": "Canvas/ItemCraft/Warning/Text"},
                "showCrafted": {"object": "Canvas/ShowCrafted"}}}]},
        {"name": "Canvas", "children": [
            {"name": "Slot", "children": [)js" +
                        slot(0) + "," + slot(1) + "," + slot(2) + "," + slot(3) + "," + slot(4) + R"js(]},
            {"name": "ItemCraft", "children": [
                {"name": "All", "children": [
                    {"name": "item0", "children": [{"name": "Raw", "components": [{"Picture": {}}]}]},
                    {"name": "item1", "children": [{"name": "Raw", "components": [{"Picture": {}}]}]}]},
                {"name": "Crafted", "components": [{"Picture": {}}]},
                {"name": "Warning", "active": false, "children": [{"name": "Text", "components": [{"Label": {}}]}]}]},
            {"name": "ShowCrafted", "active": false, "position": [0, -50, 0]}
        ]})js";
    // The leading comma continues the open list of objects, and the return below closes the list
    // and the document in every case.
    if (tutorial != Tutorial::none)
        scene += std::string(R"js(, {"name": "TutorialManager", "active": )js") + (tutorial == Tutorial::shown ? "true" : "false") + "}";
    return scene + "]}";
}

// One world serves a whole test, and a test may load the scene many times in it, once for each
// case. Whatever must not carry over from case to case is reset in load().
struct ItemCraftTest : ::testing::Test {
    // The component types have to be registered before load() builds a scene that names them. The
    // scripted numbers replace the world's own generator from the start.
    ItemCraftTest() {
        tw.registry.add<Inventory>();
        tw.registry.add<Slot>();
        tw.registry.add<ItemCraft>();
        tw.world->set_random(&rolls);
    }
    ~ItemCraftTest() override { tw.world->set_random(&tw.random); }

    // The bar as "X-X--": the marked slots hold a "slow" item from the store.
    void load(const std::string& bar = "-----", Tutorial tutorial = Tutorial::none) {
        // The store outlives a reload of the scene, so slots saved by an earlier case would come
        // back without this. The saved value is the object name with its "(Clone)", not the bare
        // code: "X-X--" writes Slot0 and Slot2 and leaves the other keys unset.
        tw.store.delete_all();
        for (std::size_t i = 0; i < bar.size(); ++i)
            if (bar[i] == 'X') tw.store.set_string("Slot" + std::to_string(i), "slow(Clone)");
        tw.load(craft_scene(tutorial));
        // The first frame runs before the script is cleared, so a number drawn while loading is
        // not counted against the craft. For the same reason a test must set rolls.next after
        // load(), or its rolls are lost.
        tw.step();
        rolls.next.clear();
        rolls.asked.clear();
    }
    ItemCraft& crafting() { return *tw.object("GameManager").get<ItemCraft>(); }
    Picture& input(int n) { return *tw.object("Canvas/ItemCraft/All/item" + std::to_string(n) + "/Raw").get<Picture>(); }
    // An item moved into the panel: its picture in the input, its code beside it.
    void put(int n, const std::string& code) {
        // An input is a picture and a code held in two different objects, and both must be set for
        // the item to count as moved in. A failed assertion leaves only this helper, not the test
        // that called it.
        input(n).texture = tw.resources.load<Texture>("ITEM/" + code);
        ASSERT_TRUE(input(n).shows_picture()) << code;
        (n == 0 ? crafting().item0name : crafting().item1name) = code;
    }
    Object& bar_slot(int i) { return tw.object("Canvas/Slot/Slot" + std::to_string(i)); }
    // What the five slots hold, "-" for an empty one.
    std::string bar() {
        // Gives the names from slot 0 to slot 4 separated by spaces, as in "slow(Clone) - - - -".
        // Only the first child of a slot is named, so a second item in the same slot would not
        // show.
        std::string out;
        for (int i = 0; i < 5; ++i) {
            Object& s = bar_slot(i);
            out += (i ? " " : "") + (s.child_count() ? s.child(0)->name() : std::string("-"));
        }
        return out;
    }
    bool warning_shown() { return tw.object("Canvas/ItemCraft/Warning").active(); }
    std::string warning_text() { return tw.object("Canvas/ItemCraft/Warning/Text").get<Label>()->text; }
    bool marker_shown() { return tw.object("Canvas/ShowCrafted").active(); }
    // Looks at the pictures only; the codes beside them are not checked.
    bool inputs_empty() { return !input(0).shows_picture() && !input(1).shows_picture(); }
    // Frames until `seconds` of game time have passed since `since`.
    void run_to(double since, double seconds) {
        while (tw.world->time().clock() < since + seconds) tw.step();
    }
    // The warning is shown until one second after the press, then hidden.
    void expect_warning_for_a_second(double since) {
        // run_to() stops on the first frame at or past the time asked for, so the two checks keep
        // a little distance on either side of the full second. The start time must be read before
        // Craft() is called.
        run_to(since, 0.95);
        EXPECT_TRUE(warning_shown()) << "at 0.95 s";
        run_to(since, 1.03);
        EXPECT_FALSE(warning_shown()) << "at 1.03 s";
    }

    // The order of these members matters. The folder must exist before the world that is given its
    // root, and as members are destroyed in reverse, the world goes first, while the script and
    // the folder are still there.
    ScriptedRandom rolls;
    // Templates for twenty codes: the five basic items and the fifteen results they can craft.
    ItemFolder folder{"itemcraft", {std::begin(kCodes), std::end(kCodes)}, craft_template};
    TestWorld tw{folder.root};
};

using Range = std::pair<int, int>;

// One is the only winning roll, whatever the odds. The cases cover pairs in both orders and OP
// items made from two of the same.
TEST_F(ItemCraftTest, ARollOfOnePutsTheResultIntoTheLowestFreeSlotUnderTheMarker) {
    struct Case {
        const char* first;
        const char* second;
        const char* result;
        int odds;
    };
    const Case cases[] = {
        {"ad", "as", "ad+as", 2},          {"as", "ad", "ad+as", 2},         {"critical", "poison", "poison+crit", 2},
        {"ad", "critical", "ad+crit", 2},  {"slow", "slow", "slowOP", 3},    {"critical", "critical", "critOP", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " + " + c.second);
        load("X-X--");  // the inputs came from slots now empty; slot 1 is the lowest free one
        rolls.next = {1};
        put(0, c.first);
        put(1, c.second);
        crafting().Craft();
        // Exactly one roll, from 0 up to but not including the odds: {0, 2} can give 0 or 1 and
        // {0, 3} can give 0, 1 or 2, with 1 the success in both.
        EXPECT_EQ(rolls.asked, std::vector<Range>({{0, c.odds}}));
        EXPECT_EQ(crafting().chance, 1);
        EXPECT_EQ(crafting().craftedItemname, c.result);
        EXPECT_TRUE(inputs_empty()) << "both inputs are used up";
        EXPECT_FALSE(tw.object("Canvas/ItemCraft/Crafted").get<Picture>()->shows_picture()) << "placed, so cleared";
        // Read without a frame in between, so the result must already be in its slot when Craft()
        // returns. Only the table's isFull entry is checked a frame later.
        EXPECT_EQ(bar(), std::string("slow(Clone) ") + c.result + "(Clone) slow(Clone) - -");
        EXPECT_FALSE(warning_shown());
        EXPECT_TRUE(marker_shown());
        EXPECT_LT(glm::distance(tw.object("Canvas/ShowCrafted").position(), bar_slot(1).position()), 1e-4f);
        tw.step();
        EXPECT_TRUE(crafting().inventory->isFull[1]);
    }
}

TEST_F(ItemCraftTest, AnyOtherRollUsesUpBothInputsAndWarnsThatTheItemIsGone) {
    struct Case {
        const char* first;
        const char* second;
        int roll;
        int odds;
    };
    // Two "ad" fail on 0 and also on 2, which shows that success means exactly 1 and not just any
    // roll above 0.
    for (Case c : {Case{"ad", "as", 0, 2}, Case{"poison", "slow", 0, 2}, Case{"ad", "ad", 0, 3}, Case{"ad", "ad", 2, 3},
                   Case{"slow", "critical", 0, 2}}) {
        SCOPED_TRACE(std::string(c.first) + " + " + c.second + " rolls " + std::to_string(c.roll));
        load("X----");
        rolls.next = {c.roll};
        put(0, c.first);
        put(1, c.second);
        const double pressed = tw.world->time().clock();
        crafting().Craft();
        EXPECT_EQ(rolls.asked, std::vector<Range>({{0, c.odds}}));
        EXPECT_EQ(crafting().chance, c.roll);
        EXPECT_TRUE(inputs_empty());
        EXPECT_EQ(warning_text(), "Item is Gone");
        EXPECT_TRUE(warning_shown());
        // A frame passes before the bar is read, so an item that came back late would be seen too.
        tw.step();
        EXPECT_EQ(bar(), "slow(Clone) - - - -") << "nothing comes back and nothing is made";
        EXPECT_EQ(crafting().craftedItemname, "");
        EXPECT_FALSE(marker_shown());
        expect_warning_for_a_second(pressed);
    }
}

TEST_F(ItemCraftTest, ACombinationWithoutARecipeComesBackToTheBarInOrder) {
    struct Case {
        const char* first;
        const char* second;
    };
    // Each case has at least one item that is itself crafted, in the first input, the second or
    // both. Two equal crafted items, "asOP" twice, make nothing either.
    const Case cases[] = {{"ad+as", "poison+slow"}, {"ad+as", "ad"},  {"critical", "slow+crit"},
                          {"adOP", "ad"},           {"ad", "critOP"}, {"asOP", "asOP"}};
    for (Case c : cases) {
        SCOPED_TRACE(std::string(c.first) + " + " + c.second);
        load("X----");
        put(0, c.first);
        put(1, c.second);
        const double pressed = tw.world->time().clock();
        crafting().Craft();
        EXPECT_TRUE(rolls.asked.empty()) << "nothing to roll for";
        EXPECT_EQ(warning_text(), "Cannot be Crafted");
        EXPECT_TRUE(warning_shown());
        EXPECT_TRUE(inputs_empty());
        // in the same call: the first input's slot counts as taken before the second comes back
        EXPECT_EQ(bar(), std::string("slow(Clone) ") + c.first + "(Clone) " + c.second + "(Clone) - -");
        expect_warning_for_a_second(pressed);
        // Read again after the warning has gone: hiding it neither moves the returned items nor
        // adds copies of them.
        EXPECT_EQ(bar(), std::string("slow(Clone) ") + c.first + "(Clone) " + c.second + "(Clone) - -");
    }
}

TEST_F(ItemCraftTest, ALoneInputComesBackToTheFirstFreeSlot) {
    struct Case {
        int input;  // -1: the panel is empty
        const char* code;
        const char* bar;
    };
    // The free slot 0 lies before the taken slot 1, so the item must land in front of it,
    // whichever input it came from. Pressing with an empty panel still shows the warning but
    // leaves the bar as it was.
    for (Case c : {Case{0, "ad", "ad(Clone) slow(Clone) - - -"}, Case{1, "poison+slow", "poison+slow(Clone) slow(Clone) - - -"},
                   Case{-1, "", "- slow(Clone) - - -"}}) {
        SCOPED_TRACE(c.input);
        load("-X---");
        if (c.input >= 0) put(c.input, c.code);
        crafting().Craft();
        EXPECT_TRUE(rolls.asked.empty());
        EXPECT_EQ(warning_text(), "Cannot be Crafted");
        EXPECT_TRUE(warning_shown());
        EXPECT_TRUE(inputs_empty());
        EXPECT_EQ(bar(), c.bar);
    }
}

TEST_F(ItemCraftTest, ARefusedInputWithoutAFreeSlotStaysInThePanel) {
    // With only slot 4 free, the first input takes it and the second finds nothing left, so that
    // one keeps its picture in the panel.
    load("XXXX-");
    put(0, "ad+as");
    put(1, "poison+slow");
    crafting().Craft();
    EXPECT_EQ(bar(), "slow(Clone) slow(Clone) slow(Clone) slow(Clone) ad+as(Clone)");
    EXPECT_FALSE(input(0).shows_picture());
    EXPECT_EQ(input(1).picture_name(), "poison+slow");

    // With no free slot at all both inputs stay. The text is still "Cannot be Crafted" and not
    // "Inventory is Full", because a missing recipe is noticed before the full bar.
    load("XXXXX");
    put(0, "adOP");
    put(1, "ad");
    crafting().Craft();
    tw.step();
    EXPECT_EQ(bar(), "slow(Clone) slow(Clone) slow(Clone) slow(Clone) slow(Clone)");
    EXPECT_EQ(input(0).picture_name(), "adOP");
    EXPECT_EQ(input(1).picture_name(), "ad");
    EXPECT_EQ(warning_text(), "Cannot be Crafted");
}

// The result would have nowhere to go: the craft is refused before the roll, with a word, and the
// inputs wait in the panel until a slot is freed.
TEST_F(ItemCraftTest, WithEverySlotTakenNothingIsCraftedAndTheInputsStayInThePanel) {
    load("XXXXX");
    // A winning roll is ready but must not be drawn by the refused press. It is still waiting for
    // the second Craft() below, which succeeds with it.
    rolls.next = {1};
    put(0, "poison");
    put(1, "as");
    const double pressed = tw.world->time().clock();
    crafting().Craft();
    EXPECT_TRUE(rolls.asked.empty()) << "no roll";
    EXPECT_EQ(input(0).picture_name(), "poison");
    EXPECT_EQ(input(1).picture_name(), "as");
    EXPECT_EQ(warning_text(), "Inventory is Full");
    expect_warning_for_a_second(pressed);
    EXPECT_EQ(bar(), "slow(Clone) slow(Clone) slow(Clone) slow(Clone) slow(Clone)");
    EXPECT_FALSE(marker_shown());

    // Freeing slot 3 is enough for the waiting inputs to craft, without putting them in again. The
    // result must take that very slot, and it is "as+poison" although "poison" was the first
    // input.
    tw.world->destroy(*bar_slot(3).child(0));
    tw.step(2);
    crafting().Craft();
    EXPECT_TRUE(inputs_empty());
    EXPECT_EQ(bar(), "slow(Clone) slow(Clone) slow(Clone) as+poison(Clone) slow(Clone)");
}

TEST_F(ItemCraftTest, TheMarkerBlinksThreeTimesOverTheNewResult) {
    load("XXX--");
    rolls.next = {1};
    put(0, "slow");
    put(1, "ad");
    const double crafted = tw.world->time().clock();
    crafting().Craft();
    EXPECT_EQ(bar(), "slow(Clone) slow(Clone) slow(Clone) ad+slow(Clone) -");
    EXPECT_LT(glm::distance(tw.object("Canvas/ShowCrafted").position(), bar_slot(3).position()), 1e-4f);
    // shown half a second, hidden half a second, three times over
    struct Sample {
        double at;
        bool shown;
    };
    // The marker shows from 0 to 0.5, 1 to 1.5 and 2 to 2.5 seconds. A fourth blink would be
    // visible at 3.2, so the hidden sample there proves that it stops after three. Samples keep
    // clear of the moments of change and must be in rising order, since run_to() only moves time
    // forward.
    const Sample samples[] = {{0.1, true},  {0.45, true},  {0.6, false}, {0.95, false}, {1.1, true},  {1.45, true},
                              {1.6, false}, {2.1, true},   {2.45, true}, {2.6, false},  {3.2, false}, {4.5, false}};
    for (Sample s : samples) {
        run_to(crafted, s.at);
        EXPECT_EQ(marker_shown(), s.shown) << "at " << s.at << " s";
    }
}

TEST_F(ItemCraftTest, DuringTheTutorialAdAndCriticalAlwaysCraftAndTheRestKeepTheirChance) {
    struct Case {
        Tutorial tutorial;
        const char* first;
        const char* second;
        int roll;
        std::vector<Range> asked;
        const char* made;  // "" when the item is gone
    };
    // In the first two cases the script holds a losing 0, yet the item is made and no range is
    // asked for, so the roll is skipped rather than ignored. The other combinations roll as usual
    // even while the tutorial is shown.
    const Case cases[] = {
        {Tutorial::shown, "ad", "critical", 0, {}, "ad+crit"},
        {Tutorial::shown, "critical", "ad", 0, {}, "ad+crit"},
        {Tutorial::shown, "ad", "as", 0, {{0, 2}}, ""},
        {Tutorial::shown, "ad", "as", 1, {{0, 2}}, "ad+as"},
        {Tutorial::shown, "critical", "critical", 0, {{0, 3}}, ""},
        {Tutorial::shown, "ad", "ad", 2, {{0, 3}}, ""},
        {Tutorial::hidden, "ad", "critical", 0, {{0, 2}}, ""},  // a hidden manager is no tutorial
        {Tutorial::none, "critical", "ad", 0, {{0, 2}}, ""},
        {Tutorial::none, "critical", "ad", 1, {{0, 2}}, "ad+crit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " + " + c.second + ", tutorial " + std::to_string(static_cast<int>(c.tutorial)) +
                     ", roll " + std::to_string(c.roll));
        load("-----", c.tutorial);
        // The flag is already set after the one frame load() runs, before any press.
        EXPECT_EQ(crafting().tutorial, c.tutorial == Tutorial::shown);
        rolls.next = {c.roll};
        put(0, c.first);
        put(1, c.second);
        crafting().Craft();
        EXPECT_EQ(rolls.asked, c.asked);
        // chance reads 1 for every made item, including the tutorial's, where nothing was rolled.
        EXPECT_EQ(crafting().chance == 1, *c.made != '\0');
        EXPECT_EQ(bar(), *c.made ? std::string(c.made) + "(Clone) - - - -" : std::string("- - - - -"));
        EXPECT_EQ(warning_shown(), *c.made == '\0');
    }
}

TEST_F(ItemCraftTest, WithTheGamesRandomNumbersAPairSucceedsOneTimeInTwoAndAnOPOneTimeInThree) {
    struct Case {
        const char* first;
        const char* second;
        int odds;
        int low, high;  // successes out of 3000: about a half or a third, with room for chance
    };
    // Out of 3000 tries a pair should succeed about 1500 times and an OP item about 1000 times.
    // The spread of such counts is about 27 and 26, so limits 120 and 100 away are some four
    // spreads wide and rarely missed by chance.
    for (Case c : {Case{"ad", "as", 2, 1380, 1620}, Case{"ad", "ad", 3, 900, 1100}, Case{"slow", "critical", 2, 1380, 1620}}) {
        SCOPED_TRACE(std::string(c.first) + " + " + c.second);
        load();
        // This has to be replaced again at the end of the case, as the fixture's other helpers
        // expect the scripted numbers.
        tw.world->set_random(&tw.random);
        int successes = 0;
        // Gathered over all tries and checked once after the loop, so a roll outside the range
        // gives one failure for the case instead of thousands.
        bool in_range = true;
        for (int n = 0; n < 3000; ++n) {
            put(0, c.first);
            put(1, c.second);
            crafting().Craft();
            successes += crafting().chance == 1;
            in_range = in_range && crafting().chance >= 0 && crafting().chance < c.odds;
            // the result is taken out of the bar, so the next craft has a slot to put its own into
            if (bar_slot(0).child_count()) tw.world->destroy(*bar_slot(0).child(0));
            // Frames pass after the removal so that slot 0 counts as free again; if it did not,
            // the bar would fill up and later presses would be refused without a roll.
            tw.step(2);
        }
        EXPECT_TRUE(in_range);
        EXPECT_GE(successes, c.low);
        EXPECT_LE(successes, c.high);
        tw.world->set_random(&rolls);
    }
}

}  // namespace
}  // namespace sg::testing
