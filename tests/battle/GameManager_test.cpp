// The battle controller: pause, resume and the speed button, back to the menu, the sound and music
// switches, and the three panel toggles.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "battle/EnemyNumber.h"
#include "battle/GameManager.h"
#include "engine/SceneFile.h"
#include "items/Inventory.h"
#include "items/ItemCraft.h"
#include "platform/ui.h"
#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

// The inventory bar and its opener tab hang from the bottom centre of the canvas, so the bar's local
// x is its anchored x, as in the battle's layout.
std::string battle_scene(float bar_x = 0, float bar_y = 140, float tab_x = 0) {
    // Both positions go into the scene as JSON arrays, so a bar_x of 30 becomes [30.000000,
    // 140.000000]. The tab's height is fixed at -20, which belongs to a bar in sight at 140.
    const std::string bar = "[" + std::to_string(bar_x) + ", " + std::to_string(bar_y) + "]";
    const std::string tab = "[" + std::to_string(tab_x) + ", -20]";
    // gameSound and pause are loaded with the opposite of what the first frame should leave, so a
    // start that sets nothing would be noticed. The key for the arrow is spelled with a dotless i,
    // here and in the craft scene below.
    return R"js({"objects": [
        {"name": "Canvas", "components": [{"Canvas": {}}], "children": [
            {"name": "Slot", "components": [{"ScreenRect": {"anchor_min": [0.5, 0], "anchor_max": [0.5, 0],
                "size_delta": [400, 80], "anchored_position": )js" +
           bar + R"js(}}]},
            {"name": "SlotOpener", "components": [{"ScreenRect": {"anchor_min": [0.5, 0], "anchor_max": [0.5, 0],
                "size_delta": [60, 30], "anchored_position": )js" +
           tab + R"js(}}], "children": [{"name": "Arrow"}]},
            {"name": "TowerProperties", "components": [{"ScreenRect": {"size_delta": [200, 300],
                "anchored_position": [100, 20]}}]},
            {"name": "PauseMenu", "active": false},
            {"name": "PauseBut", "components": [{"ScreenRect": {"size_delta": [60, 60], "anchored_position": [300, 200]}},
                {"Image": {}}, {"Button": {"on_click": [{"target": {"object": "GameManager"}, "operation": "GameManager.PauseButton"}]}}]}
        ]},
        {"name": "AllEnemies"},
        {"name": "GameManager", "components": [{"GameManager": {"pauseMenu": {"object": "Canvas/PauseMenu"},
            "ımage": {"object": "Canvas/SlotOpener/Arrow"}, "gameSound": false, "pause": true}}], "children": [
            {"name": "EnemyScript", "components": [{"EnemyNumber": {"allEnem": {"object": "AllEnemies"}}}]}]}
    ]})js";
}

// A battle that has run its first frame and has no wave walking. The defaults put the inventory
// bar in sight; a test passes other values to begin from another layout.
struct ControllerWorld {
    explicit ControllerWorld(float bar_x = 0, float bar_y = 140, float tab_x = 0) {
        tw.registry.add<GameManager>();
        tw.registry.add<EnemyNumber>();
        tw.load(battle_scene(bar_x, bar_y, tab_x));
        tw.step();
    }
    GameManager& gm() { return *tw.object("GameManager").get<GameManager>(); }
    float speed() { return tw.world->time().speed(); }
    void set_speed(float speed) { tw.world->time().set_speed(speed); }
    bool menu_shown() { return tw.object("Canvas/PauseMenu").active_self(); }
    // Reads the anchored position and not the world position, because the latter also depends on
    // the size of the canvas.
    vec2 anchored(const char* path) { return tw.object(path).get<ScreenRect>()->anchored_position; }
    // The arrow's up direction shows a half turn directly: (0, 1, 0) becomes (0, -1, 0), with no
    // angles to compare.
    vec3 arrow_up() { return tw.object("Canvas/SlotOpener/Arrow").up(); }
    TestWorld tw;
};

// Near 210 two neighbouring floats are about 0.000015 apart, so a tolerance of 0.001 absorbs the
// rounding of the layout sums and still catches a real move.
void expect_near(vec2 actual, vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// The overload for directions and positions in space checks one distance instead of three
// coordinates. The argument type picks between the two.
void expect_near(vec3 actual, vec3 expected) { EXPECT_NEAR(glm::distance(actual, expected), 0, 1e-4f); }

TEST(BattleController, TheFirstFrameSwitchesSoundOnAndFindsTheSpawner) {
    ControllerWorld w;
    EXPECT_TRUE(w.gm().gameSound);
    EXPECT_FALSE(w.gm().pause);
    EXPECT_FALSE(w.gm().stopBGmusic);
    EXPECT_EQ(w.gm().enem.get(), w.tw.object("GameManager/EnemyScript").get<EnemyNumber>());
    EXPECT_EQ(w.gm().EneNum, 2);
    EXPECT_TRUE(w.gm().tempTowerName.empty());

    // Each call flips its own flag, so the second pair of calls has to bring back the values of
    // the first frame.
    w.gm().GameSound();
    w.gm().GameMusic();
    EXPECT_FALSE(w.gm().gameSound);
    EXPECT_TRUE(w.gm().stopBGmusic);
    w.gm().GameSound();
    w.gm().GameMusic();
    EXPECT_TRUE(w.gm().gameSound);
    EXPECT_FALSE(w.gm().stopBGmusic);
}

TEST(BattleController, TheSpeedButtonCyclesOneTwoThreeAndResumesAPause) {
    // Pairs of the speed before and after one press, each tried in a fresh world. The last one is
    // a press during a pause: from 0 the speed goes to 1, not back to what it was before the
    // pause.
    const std::pair<float, float> cases[] = {{1, 2}, {2, 3}, {3, 1}, {0, 1}};
    for (const auto& [before, after] : cases) {
        ControllerWorld w;
        w.set_speed(before);
        w.gm().TimeFast();
        EXPECT_FLOAT_EQ(w.speed(), after) << "from " << before;
    }

    ControllerWorld w;
    // One world is kept through four presses, so each result is the start of the next: 1 to 2, 2
    // to 3, 3 back to 1, and 2 again.
    for (float expected : {2.0f, 3.0f, 1.0f, 2.0f}) {
        w.gm().TimeFast();
        EXPECT_FLOAT_EQ(w.speed(), expected);
    }
}

TEST(BattleController, PauseShowsTheMenuAndStopsTimeAndResumeUndoesBothWhateverTheSpeedWas) {
    ControllerWorld w;
    // The press goes through the on_click entry of the scene and not through a direct call, so the
    // operation name written there is tested too.
    w.tw.world->tap(w.tw.object("Canvas/PauseBut"));
    w.tw.step();
    EXPECT_TRUE(w.menu_shown());
    EXPECT_FLOAT_EQ(w.speed(), 0);

    // the speed button is independent of the menu: it resumes with the menu still up
    w.gm().TimeFast();
    EXPECT_FLOAT_EQ(w.speed(), 1);
    EXPECT_TRUE(w.menu_shown());

    // Two presses take the speed from 1 to 3, so that Cancel starts from something other than
    // normal speed. It has to set 1 and not keep or restore the 3.
    w.gm().TimeFast();
    w.gm().TimeFast();
    ASSERT_FLOAT_EQ(w.speed(), 3);
    w.gm().Cancel();
    EXPECT_FALSE(w.menu_shown());
    EXPECT_FLOAT_EQ(w.speed(), 1);
}

TEST(BattleController, TheInventoryBarToggleMovesBarTabAndArrowAndTwiceRestoresThem) {
    // the tab under the bar, and beside it: each keeps its own x as they slide
    const struct { float bar_x, tab_x; } layouts[] = {{0, 0}, {30, 30}, {-30, 176}};
    // From the loaded layout the first toggle lifts the bar from 140 to 210 and the tab from -20
    // to -10, and turns the arrow over. The second reverses these three changes. The last layout
    // has the bar and the tab at different x, so a toggle that gave one the x of the other would
    // fail.
    for (const auto [bar_x, tab_x] : layouts) {
        SCOPED_TRACE("bar at x " + std::to_string(bar_x) + ", tab at x " + std::to_string(tab_x));
        ControllerWorld w(bar_x, 140, tab_x);
        w.gm().hideSeekShop();
        expect_near(w.anchored("Canvas/Slot"), vec2(bar_x, 210));
        expect_near(w.anchored("Canvas/SlotOpener"), vec2(tab_x, -10));
        expect_near(w.arrow_up(), vec3(0, -1, 0));
        // The scene holds no reference for slot, so a filled field shows that the controller found
        // the bar itself.
        EXPECT_EQ(w.gm().slot.object(), &w.tw.object("Canvas/Slot"));

        w.gm().hideSeekShop();
        expect_near(w.anchored("Canvas/Slot"), vec2(bar_x, 140));
        expect_near(w.anchored("Canvas/SlotOpener"), vec2(tab_x, -20));
        expect_near(w.arrow_up(), vec3(0, 1, 0));
    }
}

TEST(BattleController, TheInventoryBarToggleLeavesABarAtAnyOtherHeightAlone) {
    // 175 lies halfway between the two heights the toggle knows, 140 and 210. A toggle that merely
    // asked whether the bar is above or below some limit would move it, and this test would fail.
    ControllerWorld w(0, 175);
    w.gm().hideSeekShop();
    expect_near(w.anchored("Canvas/Slot"), vec2(0, 175));
    expect_near(w.anchored("Canvas/SlotOpener"), vec2(0, -20));
    expect_near(w.arrow_up(), vec3(0, 1, 0));
}

TEST(BattleController, HidingThePropertiesPanelSlidesItLeftAtItsHeight) {
    ControllerWorld w;
    // The panel goes from x 100 to x -100 and keeps its y of 20. Unlike the bar's toggle, a second
    // call does not bring it back, as the repeated check below shows.
    w.gm().hideSeek();
    expect_near(w.anchored("Canvas/TowerProperties"), vec2(-100, 20));
    EXPECT_EQ(w.gm().towRect.object(), &w.tw.object("Canvas/TowerProperties"));
    w.gm().hideSeek();
    expect_near(w.anchored("Canvas/TowerProperties"), vec2(-100, 20));
}

// A catalogue on disk: the menu as scene 0 and this battle as scene 1.
struct SceneFolder {
    SceneFolder() {
        // The process id in the folder name keeps test processes that run at the same time out of
        // each other's files.
        dir = std::filesystem::temp_directory_path() / ("spireguard-battle-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // The order of this list gives the scenes their numbers: the menu is 0, which LoadMenu
        // goes to, and the battle is 1, which the test loads first.
        write("index.json", R"js({"scenes": ["menu.json", "battle.json"]})js");
        write("menu.json", R"js({"objects": [{"name": "Menu"}]})js");
        write("battle.json", battle_scene());
    }
    ~SceneFolder() { std::filesystem::remove_all(dir); }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before the catalogue is made.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    std::filesystem::path dir;
};

TEST(BattleController, BackToTheMenuLoadsSceneZeroAtNormalSpeed) {
    // The order of these three matters: they are destroyed in reverse, so the world goes before
    // the catalogue whose address it was given, and the folder is deleted last.
    SceneFolder files;
    SceneCatalogue catalogue(files.dir);
    TestWorld tw("/nonexistent", &catalogue);
    tw.registry.add<GameManager>();
    tw.registry.add<EnemyNumber>();
    tw.world->load_now(1);
    tw.step();
    // This reference points into the battle scene. The step after LoadMenu replaces that scene, so
    // gm must not be used after it.
    GameManager& gm = *tw.world->find("GameManager")->get<GameManager>();
    // Pausing first sets the speed to 0, so the check for 1 shows that LoadMenu itself resets it.
    gm.PauseButton();
    gm.LoadMenu();
    EXPECT_FLOAT_EQ(tw.world->time().speed(), 1) << "the menu must not open frozen";
    EXPECT_NE(tw.world->find("GameManager"), nullptr) << "the battle stays until the frame ends";
    tw.step();
    EXPECT_EQ(tw.world->active_scene(), 0);
    EXPECT_NE(tw.world->find("Menu"), nullptr);
    EXPECT_EQ(tw.world->find("GameManager"), nullptr);
}

// The craft panel toggle, with the bar, its opener, the panel's two inputs and the inventory
// templates of two items; `full` slots of the bar already hold something.
struct CraftWorld {
    // The asset files are written first, then the scene is loaded and run for one frame. bar_y is
    // 140 for a bar in sight and 210 for one out of sight.
    explicit CraftWorld(float bar_y, int full = 0) {
        std::filesystem::create_directories(root / "ItemSlotPrefab");
        std::filesystem::create_directories(root / "ITEM");
        // The length is passed because the text contains zero bytes, and a string made from the
        // bare literal would end at the first of them.
        const std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x10", 24);
        // An item code needs two files: the picture, loaded as ITEM/ and the code, and the
        // template of the object that is put into a bar slot. That object appears in the slot as
        // the code followed by (Clone).
        for (const char* code : {"ad", "slow"}) {
            std::ofstream(root / "ITEM" / (std::string(code) + ".png"), std::ios::binary) << png;
            std::ofstream(root / "ItemSlotPrefab" / (std::string(code) + ".template.json"))
                << R"js({"object": {"name": ")js" << code << R"js(", "components": [{"ScreenRect": {}}]}})js";
        }
        std::string slots, refs, full_flags;
        // A slot counted as full gets both a child object and a true entry in isFull, since the
        // inventory keeps the flag apart from the object. With full at 1, Slot0 holds slow(Clone)
        // and the other four are empty and false.
        for (int i = 0; i < 5; ++i) {
            const std::string held = i < full ? R"js(, "children": [{"name": "slow(Clone)"}])js" : "";
            slots += std::string(i ? "," : "") + R"js({"name": "Slot)js" + std::to_string(i) + R"js(", "position": [)js" +
                     std::to_string(100 * i) + R"js(, 0, 0], "components": [{"ScreenRect": {}}])js" + held + "}";
            refs += std::string(i ? "," : "") + R"js({"object": "Canvas/Slot/Slot)js" + std::to_string(i) + R"js("})js";
            full_flags += std::string(i ? "," : "") + (i < full ? "true" : "false");
        }
        tw.registry.add<GameManager>();
        tw.registry.add<Inventory>();
        tw.registry.add<ItemCraft>();
        tw.load(R"js({"objects": [
            {"name": "Canvas", "components": [{"Canvas": {}}], "children": [
                {"name": "Slot", "components": [{"ScreenRect": {"anchor_min": [0.5, 1], "anchor_max": [0.5, 1],
                    "pivot": [0.5, 1], "size_delta": [330, 200], "anchored_position": [-180, )js" +
                std::to_string(bar_y) + R"js(]}}], "children": [)js" + slots + R"js(]},
                {"name": "SlotOpener", "components": [{"ScreenRect": {"anchor_min": [0.5, 1], "anchor_max": [0.5, 1],
                    "size_delta": [70, 30], "anchored_position": [-180, -10]}}], "children": [{"name": "Arrow"}]},
                {"name": "ItemCraft", "active": false, "children": [{"name": "All", "children": [
                    {"name": "item0", "children": [{"name": "Raw", "components": [{"Picture": {}}]}]},
                    {"name": "item1", "children": [{"name": "Raw", "components": [{"Picture": {}}]}]}]}]}
            ]},
            {"name": "GameManager", "components": [
                {"GameManager": {"craft": {"object": "Canvas/ItemCraft"}, "slotOpenerObj": {"object": "Canvas/SlotOpener"},
                                 "ımage": {"object": "Canvas/SlotOpener/Arrow"}}},
                {"Inventory": {"isFull": [)js" + full_flags + R"js(], "slots": [)js" + refs + R"js(]}},
                {"ItemCraft": {"item0": {"object": "Canvas/ItemCraft/All/item0/Raw"},
                               "item1": {"object": "Canvas/ItemCraft/All/item1/Raw"}}}]}
        ]})js");
        tw.step();
        // the bar's opener was found by the bar toggle before the bar could be out of sight
        gm().slotOpener = tw.object("Canvas/SlotOpener").get<ScreenRect>();
    }
    // The folder is removed before the members are destroyed, so the world is still alive at that
    // moment.
    ~CraftWorld() { std::filesystem::remove_all(root); }

    GameManager& gm() { return *tw.object("GameManager").get<GameManager>(); }
    ItemCraft& craft() { return *tw.object("GameManager").get<ItemCraft>(); }
    // Puts an item of this code into the panel's input, as a press on it in the bar does.
    void put_in(Ref<Picture>& input, std::string& name, const char* code) {
        // The panel keeps the picture and the code in separate fields, so both have to be set for
        // the input to count as filled in the way the tests check.
        input->texture = tw.world->resources().load<Texture>(std::string("ITEM/") + code);
        name = code;
    }
    // Gives the name of the slot's last child, or an empty text for an empty slot. An item wrongly
    // added on top of another would come last and so be noticed.
    std::string held(int slot) {
        Object& bar_slot = tw.object("Canvas/Slot/Slot" + std::to_string(slot));
        return bar_slot.child_count() ? bar_slot.child(bar_slot.child_count() - 1)->name() : "";
    }

    // Has to stay above tw: members are built in the order of their declaration, and tw is built
    // from this path. The folder itself is created later, in the constructor's body.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("spireguard-blacksmith-" + std::to_string(::getpid()));
    TestWorld tw{root};
};

TEST(BattleController, OpeningTheCraftPanelBringsTheBarIntoSightAndHidesItsOpener) {
    // 210 is a bar out of sight, which opening has to bring down; 140 is one already in sight,
    // which has to stay. The tab is loaded at -10 in both cases, so its height tells whether the
    // bar's toggle ran.
    for (float bar_y : {210.0f, 140.0f}) {
        CraftWorld w(bar_y);
        // Taken before the panel opens, because the check is relative: the arrow must point the
        // opposite way after a toggle and the same way without one.
        const vec3 arrow_before = w.tw.object("Canvas/SlotOpener/Arrow").up();
        w.gm().BlackSmith();
        EXPECT_TRUE(w.tw.object("Canvas/ItemCraft").active_self()) << bar_y;
        EXPECT_FALSE(w.tw.object("Canvas/SlotOpener").active_self()) << bar_y;
        expect_near(w.tw.object("Canvas/Slot").get<ScreenRect>()->anchored_position, vec2(-180, 140));
        // From 210 the bar's toggle has run: the tab went from -10 to -20 and the arrow turned
        // over. From 140 nothing was toggled, so the tab and the arrow are as loaded.
        if (bar_y == 210) {
            expect_near(w.tw.object("Canvas/SlotOpener").get<ScreenRect>()->anchored_position, vec2(-180, -20));
            expect_near(w.tw.object("Canvas/SlotOpener/Arrow").up(), -arrow_before);
        } else {
            expect_near(w.tw.object("Canvas/SlotOpener").get<ScreenRect>()->anchored_position, vec2(-180, -10));
            expect_near(w.tw.object("Canvas/SlotOpener/Arrow").up(), arrow_before);
        }
    }
}

TEST(BattleController, ClosingTheCraftPanelGivesItsInputsToTheFirstFreeSlotsInOrder) {
    CraftWorld w(140, 1);  // slot 0 holds an item already
    w.gm().BlackSmith();
    w.put_in(w.craft().item0, w.craft().item0name, "ad");
    w.put_in(w.craft().item1, w.craft().item1name, "slow");
    // The same call closes the panel that the first one opened. Closing is what hands the two
    // inputs back to the bar.
    w.gm().BlackSmith();
    EXPECT_FALSE(w.tw.object("Canvas/ItemCraft").active_self());
    EXPECT_TRUE(w.tw.object("Canvas/SlotOpener").active_self());
    EXPECT_FALSE(w.craft().item0->shows_picture());
    EXPECT_FALSE(w.craft().item1->shows_picture());
    EXPECT_EQ(w.held(1), "ad(Clone)") << "the first input into the first free slot";
    EXPECT_EQ(w.held(2), "slow(Clone)") << "the second into the next";
    // The new object must lie exactly on its slot. Being its child is not enough, since a child
    // can keep an offset.
    const Object& placed = *w.tw.object("Canvas/Slot/Slot1").child(0);
    EXPECT_NEAR(glm::distance(placed.position(), w.tw.object("Canvas/Slot/Slot1").position()), 0, 1e-4f);
    // The flags have to follow the objects, or the next item would be given a slot that is already
    // taken. Slot 3 stays free because only two inputs were returned.
    const auto& full = w.tw.object("GameManager").get<Inventory>()->isFull;
    EXPECT_TRUE(full[1] && full[2]);
    EXPECT_FALSE(full[3]);
}

TEST(BattleController, ClosingTheCraftPanelWithTheBarFullKeepsItsInputsInThePanel) {
    CraftWorld w(140, 5);
    w.gm().BlackSmith();
    w.put_in(w.craft().item0, w.craft().item0name, "ad");
    w.gm().BlackSmith();
    EXPECT_FALSE(w.tw.object("Canvas/ItemCraft").active_self());
    ASSERT_TRUE(w.craft().item0->shows_picture()) << "the input is not lost";
    EXPECT_EQ(w.craft().item0->picture_name(), "ad");
    EXPECT_EQ(w.craft().item0name, "ad");
    // The old item must still be the last child of each slot, which rules out an input stacked on
    // top of it.
    for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(w.held(slot), "slow(Clone)") << slot;
    EXPECT_EQ(w.tw.world->find_any("ad(Clone)"), nullptr) << "no copy left lying outside the bar";

    // a slot freed, the panel opened and closed again: the input comes back to the bar
    w.craft().inventory->isFull[3] = false;
    // The flag and the object are separate, so both are cleared by hand. The object leaves only at
    // the end of a frame, hence the step before the panel is used again.
    w.tw.world->destroy(*w.tw.object("Canvas/Slot/Slot3").child(0));
    w.tw.step();
    // The first call opens the panel with the input still in it, and the second closes it, which
    // is when the freed slot 3 receives the item.
    w.gm().BlackSmith();
    w.gm().BlackSmith();
    EXPECT_EQ(w.held(3), "ad(Clone)");
    EXPECT_FALSE(w.craft().item0->shows_picture());
}

}  // namespace
}  // namespace sg::testing
