// Build spots: the saved towers rebuilt when the battle loads, what a press tells the wallet, and
// presses that belong to a screen control.
#include "economy/BuyTower.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "economy/ChangeColor.h"
#include "economy/Money.h"
#include "platform/rendering.h"
#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

// Temporary resource folder with the templates and materials these tests load. The process id in
// its name keeps test programs running at the same time apart; tests within one process reuse the
// path in turn, so the destructor removes it.
struct SpotFolder {
    SpotFolder() {
        root = std::filesystem::temp_directory_path() / ("spireguard-buytower-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root);
        // Each template is tagged with its own kind, so a built tower's tag proves which template
        // it was made from.
        for (const char* kind : {"normal", "range", "multi", "tesla"})
            std::ofstream(root / (std::string(kind) + ".template.json"))
                << R"js({"object": {"name": ")js" << kind << R"js(", "tag": ")js" << kind << R"js("}})js";
        std::ofstream(root / "mat0.material.json") << R"js({"color": [1, 1, 1, 1]})js";
        std::ofstream(root / "Selector.material.json") << R"js({"color": [0, 1, 1, 1]})js";
    }
    ~SpotFolder() { std::filesystem::remove_all(root); }
    std::filesystem::path root;
};

// "yol (184)" and a second spot; `cover` puts a shown image over the middle of the screen, where a
// tap without a camera puts the pointer.
std::string spot_scene(bool cover = false) {
    const std::string image = cover ? R"js(, "children": [{"name": "Panel", "components": [
        {"ScreenRect": {"size_delta": [300, 300]}}, {"Image": {}}]}])js"
                                    : "";
    // A tower carries the name of its spot, so the parent in the path, Place or AllTowers, tells
    // the two apart. The wallet's four resources stand in the order of the stored kinds: 0 normal,
    // 1 range, 2 multi, 3 tesla.
    return R"js({"objects": [
        {"name": "Canvas", "components": [{"Canvas": {}}])js" + image + R"js(},
        {"name": "Place", "children": [
            {"name": "yol (184)", "position": [5, 0, 109], "components": [{"BuyTower": {}}, {"ChangeColor": {}}, {"Renderer": {}}]},
            {"name": "yol (171)", "position": [4, 0, 103], "components": [{"BuyTower": {}}, {"ChangeColor": {}}, {"Renderer": {}}]}
        ]},
        {"name": "AllTowers"},
        {"name": "GameManager", "children": [
            {"name": "MoneyManager", "components": [{"Money": {
                "go1": {"resource": "normal"}, "go2": {"resource": "range"},
                "go3": {"resource": "multi"}, "go4": {"resource": "tesla"}}}]}
        ]}
    ]})js";
}

struct SpotTest : ::testing::Test {
    SpotTest() {
        tw.registry.add<Money>();
        tw.registry.add<BuyTower>();
        tw.registry.add<ChangeColor>();
    }
    // Spots read the store on the first frame, which the step here runs, so whatever a test stores
    // must be there before this call.
    void load(bool cover = false) {
        tw.load(spot_scene(cover));
        tw.step();
    }
    // The keys join field and spot name without a separator, as in "availableyol (184)".
    void store_built(const char* spot, int available, int kind) {
        tw.store.set_int(std::string("available") + spot, available);
        tw.store.set_int(std::string("TowerType") + spot, kind);
    }
    Money& wallet() { return *tw.object("GameManager/MoneyManager").get<Money>(); }
    BuyTower& spot(const char* name) { return *tw.object(std::string("Place/") + name).get<BuyTower>(); }
    Object* tower(const char* name) { return tw.world->find(std::string("AllTowers/") + name); }
    // Compares pointers, which works because the resources hand out the same material object for
    // the same name.
    bool highlighted(const char* name) {
        return tw.object(std::string("Place/") + name).get<Renderer>()->material == tw.resources.load<Material>("Selector");
    }
    void press(const char* name) {
        tw.world->tap(tw.object(std::string("Place/") + name));
        tw.step();
    }

    // Must stay declared before the world: the files then exist when the world is given the
    // folder, and are removed only after it is destroyed.
    SpotFolder folder;
    TestWorld tw{folder.root};
};

void expect_near(vec3 actual, vec3 expected) { EXPECT_LT(glm::distance(actual, expected), 1e-4f) << actual.x << ", " << actual.y << ", " << actual.z; }

// The expected places are the spot's own plus an offset per kind: 0.4 up for each, with range also
// moved by -0.14 in x and 0.38 in z, and multi 0.17 lower, so 0.4 - 0.17 = 0.23.
TEST_F(SpotTest, ABuiltSpotRebuildsItsStoredKindOnTheFirstFrame) {
    struct Case {
        int kind;
        const char* original;
        vec3 at;  // the spot stands at (5, 0, 109)
    };
    const Case cases[] = {
        {0, "normal", vec3(5, 0.4f, 109)},
        {1, "range", vec3(4.86f, 0.4f, 109.38f)},
        {2, "multi", vec3(5, 0.23f, 109)},
        {3, "tesla", vec3(5, 0.4f, 109)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.original);
        // The store outlives a reload of the scene, so without this the previous case's keys would
        // leak into the next.
        tw.store.delete_all();
        store_built("yol (184)", 1, c.kind);
        tw.load(spot_scene());
        tw.step();
        Object* built = tower("yol (184)");
        ASSERT_NE(built, nullptr);
        // A count of one also shows that the second spot, which has no keys, built nothing.
        EXPECT_EQ(tw.object("AllTowers").child_count(), 1u);
        EXPECT_EQ(built->tag(), c.original);
        expect_near(built->position(), c.at);
        EXPECT_FALSE(spot("yol (184)").available);
        EXPECT_EQ(spot("yol (184)").towerType, c.kind);
        EXPECT_TRUE(spot("yol (171)").available);
        EXPECT_EQ(tw.store.get_int("TowerTypeyol (184)", -1), c.kind);
        EXPECT_TRUE(wallet().alindi) << "a rebuild is no selection to buy on";
    }
}

TEST_F(SpotTest, OnlyAStoredOneMeansBuiltAndAnUnknownKindLeavesTheSpotFree) {
    // 2, -1 and INT_MAX would count as true in a plain truth test, yet must read as free. Kind 3
    // is a valid one, so only the availability can be what stops the rebuild.
    for (int available : {0, 2, -1, INT_MAX}) {
        SCOPED_TRACE(available);
        tw.store.delete_all();
        store_built("yol (184)", available, 3);
        load();
        EXPECT_EQ(spot("yol (184)").availableInt, available);
        EXPECT_TRUE(spot("yol (184)").available);
        EXPECT_EQ(tower("yol (184)"), nullptr);
    }

    // a built spot without a stored kind holds a normal tower
    tw.store.delete_all();
    tw.store.set_int("availableyol (184)", 1);
    load();
    ASSERT_NE(tower("yol (184)"), nullptr);
    EXPECT_EQ(tower("yol (184)")->tag(), "normal");
    // The fallback of -1 would show if the key were still absent, so 0 means the rebuild itself
    // stored the kind.
    EXPECT_EQ(tw.store.get_int("TowerTypeyol (184)", -1), 0);

    // a kind no shop sells rebuilds nothing and leaves the spot free to build on, told by its key
    for (int kind : {4, -1, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(kind);
        tw.store.delete_all();
        // The log is kept across loads, and the comparison below demands exactly one line.
        tw.log.lines.clear();
        store_built("yol (184)", 1, kind);
        load();
        EXPECT_TRUE(spot("yol (184)").available);
        EXPECT_EQ(tw.object("AllTowers").child_count(), 0u);
        // None of the tested kinds is 0, so the fallback cannot pass for an untouched key.
        EXPECT_EQ(tw.store.get_int("TowerTypeyol (184)", 0), kind) << "left as it was";
        EXPECT_EQ(tw.log.lines, std::vector<std::string>{"spireguard: save: \"TowerTypeyol (184)\" holds " +
                                                         std::to_string(kind) +
                                                         ", which is no kind of tower (0 to 3); the spot is free "
                                                         "to build on again"});
        press("yol (184)");
        expect_near(wallet().tower, vec3(5, 0.4f, 109));
        EXPECT_FALSE(wallet().alindi) << "selected to buy on";
    }
}

// The free spot is pressed first so that the built one has a selection to undo: alindi goes from
// false back to true, and the place from (5, 0.4, 109) to zero.
TEST_F(SpotTest, APressTellsTheWalletWhereTheNextTowerWouldStand) {
    store_built("yol (171)", 1, 0);
    load();

    press("yol (184)");
    EXPECT_FALSE(wallet().alindi);
    expect_near(wallet().tower, vec3(5, 0.4f, 109));
    EXPECT_EQ(wallet().scriptName, "yol (184)");
    EXPECT_TRUE(highlighted("yol (184)"));

    press("yol (171)");
    EXPECT_TRUE(wallet().alindi);
    EXPECT_EQ(wallet().tower, vec3(0)) << "nothing is built onto a tower";
    EXPECT_TRUE(highlighted("yol (171)")) << "a built spot is highlighted too";
}

TEST_F(SpotTest, APressOnAControlOverTheSpotIsNotTheSpots) {
    load(true);
    // Values no spot would write, so any change by the covered press shows up.
    wallet().tower = vec3(1, 2, 3);
    wallet().scriptName = "before";
    press("yol (184)");
    EXPECT_FALSE(highlighted("yol (184)"));
    EXPECT_TRUE(wallet().alindi);
    EXPECT_EQ(wallet().tower, vec3(1, 2, 3));
    EXPECT_EQ(wallet().scriptName, "before");

    // Only the panel changes between the two presses; that the second one works shows the cover
    // was what held back the first.
    tw.object("Canvas/Panel").set_active(false);
    press("yol (184)");
    EXPECT_TRUE(highlighted("yol (184)"));
    EXPECT_EQ(wallet().scriptName, "yol (184)");
}

// Tut() hands over the same place and name as a press, but alindi stays true, where a press on a
// free spot makes it false.
TEST_F(SpotTest, TheTutorialsSelectionLeavesTheBuyFlagAlone) {
    load();
    ASSERT_TRUE(wallet().alindi);
    spot("yol (184)").Tut();
    expect_near(wallet().tower, vec3(5, 0.4f, 109));
    EXPECT_EQ(wallet().scriptName, "yol (184)");
    EXPECT_TRUE(wallet().alindi);

    // which is what lets the tutorial build its two-barrel tower there
    wallet().Place(2);
    // Place(2) builds although alindi is still true, using the place and name Tut() left in the
    // wallet and lowering the tower from 0.4 to 0.23.
    ASSERT_NE(tower("yol (184)"), nullptr);
    expect_near(tower("yol (184)")->position(), vec3(5, 0.23f, 109));
}

}  // namespace
}  // namespace sg::testing
