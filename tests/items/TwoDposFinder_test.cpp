// Dragging a world object with the pointer and dropping it onto a tower whose recorded screen
// position it comes within 10 pixels of, which loads the tower's first marked item slot.
#include "items/TwoDposFinder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/Detector.h"
#include "tests/engine/TestWorld.h"
#include "towers/TowerManager.h"

namespace sg::testing {
namespace {

// The camera at the origin looking along +z, the towers' cache with positions written in (x = 1:
// it records nothing itself), three towers of which the cache knows two, and the crate lying
// straight ahead of the camera, in the middle of the screen.
constexpr const char* kScene = R"js({"objects": [
    {"name": "Main Camera", "components": [{"Camera": {}}]},
    {"name": "GameManager", "components": [{"Detector": {"x": 1, "allTow": {"object": "AllTowers"},
        "targetPos": [{"object": "AllTowers/A"}, {"object": "AllTowers/B"}],
        "realTargetPos": [[1000, 600, 30], [200, 120, 25]]}}]},
    {"name": "AllTowers", "children": [
        {"name": "A", "position": [6, 4, 30], "components": [{"TowerManager": {}}]},
        {"name": "B", "position": [-6, -4, 25], "components": [{"TowerManager": {}}]},
        {"name": "C", "position": [0, 5, 20], "components": [{"TowerManager": {}}]}
    ]},
    {"name": "ad(Clone)", "position": [0, 0, 10], "components": [
        {"TwoDposFinder": {}}, {"BoxCollider": {"size": [1, 1, 1]}}]}
]})js";

struct TwoDposFinderTest : ::testing::Test {
    TwoDposFinderTest() {
        tw.registry.add<Detector>();
        tw.registry.add<TowerManager>();
        tw.registry.add<TwoDposFinder>();
    }
    void load(const char* scene = kScene) {
        tw.load(scene);
        tw.step();
        tw.log.lines.clear();
    }
    Object& crate() { return tw.object("ad(Clone)"); }
    TwoDposFinder& finder() { return *crate().get<TwoDposFinder>(); }
    Camera& camera() { return *tw.object("Main Camera").get<Camera>(); }
    TowerManager& tower(const char* name) { return *tw.object(std::string("AllTowers/") + name).get<TowerManager>(); }
    void set_slots(const char* name, const char* item0, const char* item1, const char* item2) {
        TowerManager& t = tower(name);
        t.Item0 = item0, t.Item1 = item1, t.Item2 = item2;
    }
    std::string slots_of(const char* name) {
        const TowerManager& t = tower(name);
        return t.Item0 + "|" + t.Item1 + "|" + t.Item2;
    }
    // The pointer goes down on the crate where the camera shows it.
    void grab() {
        tw.world->input().pointer_down(vec2(camera().world_to_screen(crate().position())));
        tw.step();
    }
    void move(vec2 pointer) {
        tw.world->input().pointer_move(pointer);
        tw.step();
    }
    void release() {
        tw.world->input().pointer_up(tw.world->input().pointer_position());
        tw.step();
    }
    int loaded_lines() {
        int n = 0;
        for (const std::string& line : tw.log.lines) n += line.find("LOADED ON TOWER") != std::string::npos;
        return n;
    }

    TestWorld tw;
};

void expect_near(vec3 actual, vec3 expected, float tolerance = 1e-3f) {
    EXPECT_LT(glm::distance(actual, expected), tolerance) << actual.x << ", " << actual.y << ", " << actual.z;
}

TEST_F(TwoDposFinderTest, WhileHeldTheObjectFollowsThePointerTenUnitsAheadOfTheCamera) {
    load();
    grab();
    EXPECT_TRUE(finder().keep);
    for (vec2 pointer : {vec2(300, 200), vec2(900, 500), vec2(640, 100)}) {
        move(pointer);
        const vec3 expected = camera().screen_to_world(vec3(pointer, 10));
        expect_near(crate().position(), expected);
        expect_near(finder().mousePos, expected);
        expect_near(finder().itemPos, vec3(pointer, 10), 1e-2f);
    }
    EXPECT_TRUE(tw.log.lines.empty()) << "no tower passed";

    release();
    EXPECT_FALSE(finder().keep);
    const vec3 let_go = crate().position();
    move(vec2(200, 120));  // over tower B's position: nothing follows, nothing drops
    expect_near(crate().position(), let_go);
    EXPECT_TRUE(tw.log.lines.empty());
}

TEST_F(TwoDposFinderTest, ADropLoadsTheFirstSlotThatHoldsItsMarker) {
    struct Case {
        const char* item0;
        const char* item1;
        const char* item2;
        const char* after;
        const char* line;  // "" when nothing is loaded
    };
    const Case cases[] = {
        {"item0", "item1", "item2", "ad(Clone)|item1|item2", "ITEM0 LOADED ON TOWER!"},
        {"ad", "item1", "item2", "ad|ad(Clone)|item2", "ITEM1 LOADED ON TOWER!"},
        {"ad", "poison", "item2", "ad|poison|ad(Clone)", "ITEM2 LOADED ON TOWER!"},
        {"ad", "poison", "slow", "ad|poison|slow", ""},
        // "" is how an empty slot reads everywhere else in the game: it is no marker
        {"", "", "", "||", ""},
        // each step looks only at the slot before it: an empty first slot does not stop the third
        {"", "item1", "item2", "|item1|ad(Clone)", "ITEM2 LOADED ON TOWER!"},
        {"item0", "", "", "ad(Clone)||", "ITEM0 LOADED ON TOWER!"},
        {"ad", "", "item2", "ad||item2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item0) + "|" + c.item1 + "|" + c.item2);
        load();
        set_slots("B", c.item0, c.item1, c.item2);
        grab();
        move(vec2(200, 120));
        EXPECT_EQ(slots_of("B"), c.after);
        EXPECT_EQ(slots_of("A"), "||");
        ASSERT_EQ(tw.log.lines.size(), *c.line ? 2u : 1u) << "the drop's line, then what was loaded";
        if (*c.line) {
            EXPECT_EQ(tw.log.lines[1], c.line);
        }
        // dropped either way: under the ground where it was let go, and no longer held
        EXPECT_FALSE(finder().keep);
        EXPECT_FLOAT_EQ(crate().position().y, -10);
        EXPECT_NEAR(crate().position().x, camera().screen_to_world(vec3(200, 120, 10)).x, 1e-3f);
        move(vec2(600, 300));
        EXPECT_FLOAT_EQ(crate().position().y, -10);
        EXPECT_EQ(tw.log.lines.size(), *c.line ? 2u : 1u);
    }
}

TEST_F(TwoDposFinderTest, ATowerIsReachedWithinTenPixelsAcrossAndUp) {
    struct Case {
        vec2 offset;
        bool reached;
    };
    const Case cases[] = {
        {{0, 0}, true},     {{9.5f, 0}, true},     {{-9.5f, 9.5f}, true}, {{0, -9.5f}, true},
        {{10.5f, 0}, false}, {{0, 10.5f}, false}, {{-10.5f, -3}, false}, {{9.5f, -10.5f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset.x) + ", " + std::to_string(c.offset.y));
        load();
        set_slots("B", "item0", "item1", "item2");
        grab();
        const vec2 pointer = vec2(200, 120) + c.offset;
        move(pointer);
        EXPECT_EQ(slots_of("B"), c.reached ? "ad(Clone)|item1|item2" : "item0|item1|item2");
        EXPECT_EQ(finder().keep, !c.reached);
        EXPECT_EQ(tw.log.lines.size(), c.reached ? 2u : 0u);
        if (!c.reached) {
            expect_near(crate().position(), camera().screen_to_world(vec3(pointer, 10)));
        }
    }
}

TEST_F(TwoDposFinderTest, TheTowerIsTheOneTheCacheRecordedAtThatIndex) {
    load();
    for (const char* name : {"A", "B", "C"}) set_slots(name, "item0", "item1", "item2");
    grab();
    move(vec2(camera().world_to_screen(tw.object("AllTowers/C").position())));  // C lies beyond the cache
    move(vec2(camera().world_to_screen(tw.object("AllTowers/A").position())));  // A's true place, not its recorded one
    EXPECT_TRUE(finder().keep);
    EXPECT_TRUE(tw.log.lines.empty());
    move(vec2(1000, 600));  // where the cache has A
    EXPECT_EQ(slots_of("A"), "ad(Clone)|item1|item2");
    EXPECT_EQ(slots_of("B"), "item0|item1|item2");
    EXPECT_EQ(slots_of("C"), "item0|item1|item2");
    EXPECT_EQ(loaded_lines(), 1);
}

// The same towers with the cache left to record them itself, as in the battle.
constexpr const char* kRecordingScene = R"js({"objects": [
    {"name": "Main Camera", "components": [{"Camera": {}}]},
    {"name": "GameManager", "components": [{"Detector": {"allTow": {"object": "AllTowers"},
        "targetPos": [null, null, null], "realTargetPos": [[0, 0, 0], [0, 0, 0], [0, 0, 0]]}}]},
    {"name": "AllTowers", "children": [
        {"name": "A", "position": [6, 4, 30], "components": [{"TowerManager": {}}]},
        {"name": "B", "position": [-6, -4, 25], "components": [{"TowerManager": {}}]},
        {"name": "C", "position": [0, 5, 20], "components": [{"TowerManager": {}}]}
    ]},
    {"name": "ad(Clone)", "position": [0, 0, 10], "components": [
        {"TwoDposFinder": {}}, {"BoxCollider": {"size": [1, 1, 1]}}]}
]})js";

TEST_F(TwoDposFinderTest, WithTheCacheRecordingItselfADropOnATowersScreenPositionReachesIt) {
    load(kRecordingScene);
    set_slots("C", "item0", "item1", "item2");
    set_slots("B", "item0", "item1", "item2");
    grab();
    move(vec2(camera().world_to_screen(tw.object("AllTowers/C").position())) + vec2(4, -4));
    EXPECT_EQ(slots_of("C"), "ad(Clone)|item1|item2");
    EXPECT_EQ(slots_of("B"), "item0|item1|item2");
    EXPECT_EQ(loaded_lines(), 1);
}

}  // namespace
}  // namespace sg::testing
