// A tower's item slots, loaded from and written to the store, and the shared properties panel: its
// labels and pictures for the selected tower, on R for every tower, and for a tower that does not
// fire.
#include "towers/TowerManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <locale>
#include <string>

#include "battle/GameManager.h"
#include "economy/HitPoint.h"
#include "tests/engine/TestWorld.h"
#include "towers/Electric.h"
#include "towers/KuleHit.h"

namespace sg::testing {
namespace {

// Pictures for a few codes and for empty slots; a PNG header is enough, headless runs read only the size.
struct PictureFolder {
    PictureFolder() {
        root = std::filesystem::temp_directory_path() / ("spireguard-towermanager-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "ITEM");
        const std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x10", 24);
        for (const char* name : {"ITEM/ad.png", "ITEM/empty.png", "ITEM/poison.png", "ITEM/slow.png"})
            std::ofstream(root / name, std::ios::binary) << png;
    }
    ~PictureFolder() { std::filesystem::remove_all(root); }
    std::filesystem::path root;
};

std::string label(const char* name) {
    return R"js({"name": ")js" + std::string(name) + R"js(", "components": [{"Label": {"text": "-"}}]})js";
}
std::string picture(const char* name) {
    return R"js({"name": ")js" + std::string(name) + R"js(", "components": [{"Picture": {}}]})js";
}

// Two firing towers and a bare one, the panel, and the start button (shown or not).
std::string panel_scene(bool start_button_shown) {
    return R"js({"objects": [
        {"name": "GameManager", "components": [{"GameManager": {}}]},
        {"name": "Canvas", "children": [
            {"name": "StartBut", "active": )js" + std::string(start_button_shown ? "true" : "false") + R"js(},
            {"name": "TowerProperties", "children": [)js" + label("Ad") + "," + label("AS") + "," + label("Range") + "," +
           label("Level") + "," + picture("item0") + "," + picture("item1") + "," + picture("item2") + R"js(]}]},
        {"name": "AllTowers", "children": [
            {"name": "yol (1)", "tag": "Normal", "components": [
                {"KuleHit": {"Range": 8, "Ad": 10, "As": 1}}, {"TowerManager": {}}, {"HitPoint": {}}]},
            {"name": "yol (2)", "tag": "tesla", "components": [
                {"Electric": {"Range": 6.5, "Ad": 30, "As": 0.8}}, {"TowerManager": {}}, {"HitPoint": {}}]},
            {"name": "Bare", "components": [{"TowerManager": {}}]}
        ]}
    ]})js";
}

struct TowerManagerTest : ::testing::Test {
    TowerManagerTest() {
        tw.registry.add<GameManager>();
        tw.registry.add<KuleHit>();
        tw.registry.add<Electric>();
        tw.registry.add<TowerManager>();
        tw.registry.add<HitPoint>();
    }
    void load(bool start_button_shown = true) { tw.load(panel_scene(start_button_shown)); }
    TowerManager& slots(const char* tower) { return *tw.object(std::string("AllTowers/") + tower).get<TowerManager>(); }
    void select(const char* tower) { tw.object("GameManager").get<GameManager>()->tempTowerName = tower; }
    std::string text(const char* element) {
        return tw.object(std::string("Canvas/TowerProperties/") + element).get<Label>()->text;
    }
    std::string labels() { return text("Ad") + " | " + text("AS") + " | " + text("Range") + " | " + text("Level"); }
    // The picture names of the three slots, "(none)" for a picture that shows nothing.
    std::string pictures() {
        std::string out;
        for (const char* slot : {"item0", "item1", "item2"}) {
            const Picture& shown = *tw.object(std::string("Canvas/TowerProperties/") + slot).get<Picture>();
            out += std::string(out.empty() ? "" : " ") + (shown.shows_picture() ? shown.picture_name() : "(none)");
        }
        return out;
    }
    void press_r() {
        tw.world->input().key_down(Key::R);
        tw.step();
        tw.world->input().key_up(Key::R);
    }

    PictureFolder folder;
    TestWorld tw{folder.root};
};

TEST_F(TowerManagerTest, LoadsItsThreeSlotsStoredUnderItsOwnName) {
    tw.store.set_string("Item0yol (1)", "ad");
    tw.store.set_string("Item2yol (1)", "critOP");
    tw.store.set_string("Item1yol (2)", "slow");
    load();
    tw.step();
    EXPECT_EQ(slots("yol (1)").Item0, "ad");
    EXPECT_EQ(slots("yol (1)").Item1, "");
    EXPECT_EQ(slots("yol (1)").Item2, "critOP");
    EXPECT_EQ(slots("yol (2)").Item0, "");
    EXPECT_EQ(slots("yol (2)").Item1, "slow");
    EXPECT_EQ(slots("Bare").Item2, "");
}

TEST_F(TowerManagerTest, WritesItsSlotsInEveryFrameOnlyWhileTheStartButtonIsShown) {
    load(false);  // a wave runs
    tw.step();
    slots("yol (1)").Item0 = "ad";
    tw.step(3);
    EXPECT_FALSE(tw.store.has_key("Item0yol (1)"));

    tw.object("Canvas/StartBut").set_active(true);  // the wave is over
    tw.step();
    EXPECT_EQ(tw.store.get_string("Item0yol (1)", "?"), "ad");
    EXPECT_EQ(tw.store.get_string("Item1yol (1)", "?"), "");
    EXPECT_EQ(tw.store.get_string("Item2Bare", "?"), "");
    slots("yol (1)").Item1 = "poison";
    tw.step();
    EXPECT_EQ(tw.store.get_string("Item1yol (1)", "?"), "poison") << "in every such frame";

    tw.object("Canvas/StartBut").set_active(false);
    slots("yol (1)").Item1 = "slow";
    tw.step(3);
    EXPECT_EQ(tw.store.get_string("Item1yol (1)", "?"), "poison");
}

// The slots are written only when something changed, which must not lose a write: whatever else
// deletes or overwrites a slot's key between waves, the next frame puts the tower's item back.
TEST_F(TowerManagerTest, BetweenWavesASlotChangedElsewhereIsWrittenBackAtTheNextFrame) {
    load(true);
    tw.step();  // the first frame reads the slots from the store
    slots("yol (1)").Item0 = "ad";
    tw.step(2);
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"the key deleted", [&] { tw.world->store().delete_key("Item0yol (1)"); }},
        {"another value written", [&] { tw.world->store().set_string("Item0yol (1)", "slow"); }},
        {"everything deleted", [&] { tw.world->store().delete_all(); }},
        {"another key changed", [&] { tw.world->store().set_int("Money", 7); }},
        {"nothing", [] {}},
    };
    for (const auto& [what, change] : changes) {
        change();
        tw.step();
        EXPECT_EQ(tw.store.get_string("Item0yol (1)", "?"), "ad") << what;
        EXPECT_EQ(tw.store.get_string("Item1yol (1)", "?"), "") << what;
    }
}

TEST_F(TowerManagerTest, TheSelectedTowerFillsThePanelWithItsStatsAndLevel) {
    struct Case {
        int stored_level;
        const char* panel;
    };
    // each level reached adds 5 damage, 1 range and 0.25 attack speed on the tower's first frame
    for (Case c : {Case{0, "10 | 1 | 8 | Level 1"}, Case{2, "15 | 1.25 | 9 | Level 2"}, Case{3, "20 | 1.5 | 10 | Level 3"}}) {
        SCOPED_TRACE(c.stored_level);
        tw.store.delete_all();
        if (c.stored_level) tw.store.set_int("Levelyol (1)", c.stored_level);
        load();
        select("yol (1)");
        tw.step(2);
        EXPECT_EQ(labels(), c.panel);
    }
}

TEST_F(TowerManagerTest, SelectingAnotherTowerSwitchesThePanelFromTheNextFrame) {
    // codes without a passive bonus, so the stats stay the templates'
    tw.store.set_string("Item0yol (1)", "poison");
    tw.store.set_string("Item1yol (2)", "slow");
    load();
    tw.step();
    EXPECT_EQ(labels(), "- | - | - | -") << "nothing selected, nothing shown";
    select("yol (1)");
    tw.step();
    EXPECT_EQ(labels(), "10 | 1 | 8 | Level 1");
    EXPECT_EQ(pictures(), "poison empty empty");
    select("yol (2)");
    tw.step();
    EXPECT_EQ(labels(), "30 | 0.8 | 6.5 | Level 1");
    EXPECT_EQ(pictures(), "empty slow empty");
    select("yol (1)");
    tw.step();
    EXPECT_EQ(pictures(), "poison empty empty") << "the panel is shared: each tower shows its own again";
    slots("yol (1)").Item0 = "";
    slots("yol (1)").Item2 = "slow";
    tw.step();
    EXPECT_EQ(pictures(), "empty empty slow");
}

TEST_F(TowerManagerTest, ACodeWithoutAPictureLeavesItsSlotEmpty) {
    tw.store.set_string("Item0yol (1)", "nothing");
    tw.store.set_string("Item1yol (1)", "../ad");
    tw.store.set_string("Item2yol (1)", "ad");
    load();
    select("yol (1)");
    tw.step();
    EXPECT_EQ(pictures(), "(none) (none) ad");
}

TEST_F(TowerManagerTest, OnREveryTowerFillsThePanelInTurn) {
    tw.store.set_string("Item0Bare", "poison");
    load();
    tw.step();
    press_r();
    // the stats come from the last firing tower, the pictures from the bare one after it
    EXPECT_EQ(labels(), "30 | 0.8 | 6.5 | Level 1");
    EXPECT_EQ(pictures(), "poison empty empty");
    slots("yol (2)").Item0 = "ad";
    tw.step(3);
    EXPECT_EQ(pictures(), "poison empty empty") << "only in the frame R went down";
}

TEST_F(TowerManagerTest, ATowerThatDoesNotFireUpdatesOnlyThePictures) {
    tw.store.set_string("Item1Bare", "ad");
    load();
    select("Bare");
    tw.step();
    EXPECT_EQ(labels(), "- | - | - | -");
    EXPECT_EQ(pictures(), "empty ad empty");
}

TEST_F(TowerManagerTest, StatsReadWithUpToSevenDigitsAPointAndNoExponent) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {1.25f, "1.25"},   {9, "9"},           {1.1f, "1.1"},         {1 + 0.3f, "1.3"},       {0.3f, "0.3"},
        {12.5f, "12.5"},   {3.14159265f, "3.141593"}, {1234567, "1234567"}, {0.0001f, "0.0001"},
        {0.00001f, "0.00001"}, {0.000012345678f, "0.00001234568"}, {10000000, "10000000"}, {-2.5f, "-2.5"}, {0, "0"},
    };
    // a locale that writes a comma must not reach the panel
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new Comma));
    load();
    select("yol (1)");
    tw.step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto& tower = *tw.object("AllTowers/yol (1)").get<KuleHit>();
        tower.As = c.value;
        tower.Range = c.value;
        tw.step();
        EXPECT_EQ(text("AS"), c.text);
        EXPECT_EQ(text("Range"), c.text);
    }
    std::locale::global(before);
}

}  // namespace
}  // namespace sg::testing
