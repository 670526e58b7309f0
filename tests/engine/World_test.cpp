// The scene graph and the frame: lifecycle order, finding, spawning and destroying.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "platform/camera.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "tests/engine/Probe.h"
#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

// A routine that marks when its wait ended, and the object it checks for.
class Waiter : public Component {
public:
    // Game seconds to wait, filled from the scene's JSON; 0 ends the wait in the next frame.
    float seconds = 0;
    int resumed = 0;
    // Writes one journal entry before the wait and one after it, so a test can place the resume
    // among the calls of other components. The first entry is written inside start_routine, which
    // is why tests clear the journal after starting it.
    Routine wait_once() {
        journal().push_back("routine first step");
        co_await wait_seconds(seconds);
        ++resumed;
        journal().push_back("routine resumed");
    }
    static const TypeInfo& static_type();
    static void describe(Fields<Waiter>& f) { f.field("seconds", &Waiter::seconds); }
};
SG_COMPONENT(Waiter)

struct WorldTest : ::testing::Test {
    // The types must be registered before a test loads a scene that names them in its JSON. The
    // journal does not belong to the world, so it is emptied here or entries of an earlier test in
    // the same process would show up in this one.
    WorldTest() {
        tw.registry.add<Probe>();
        tw.registry.add<Waiter>();
        journal().clear();
    }
    std::vector<std::string> entries_with(const std::string& prefix) const {
        std::vector<std::string> out;
        // Searching backwards from position 0 can only match at the very start, so this is a test
        // for a prefix and not for text further in.
        for (const auto& entry : journal())
            if (entry.rfind(prefix, 0) == 0) out.push_back(entry);
        return out;
    }
    // Gives the place of the first matching entry, or -1 when there is none. As -1 is less than
    // any real place, a check that one entry comes before another says nothing about a missing
    // left-hand entry.
    std::ptrdiff_t index_of(const std::string& entry) const {
        auto it = std::find(journal().begin(), journal().end(), entry);
        return it == journal().end() ? -1 : it - journal().begin();
    }
    TestWorld tw;
};


TEST_F(WorldTest, AtSceneLoadEveryFirstFrameCallComesBeforeAnyPerFrameCall) {
    tw.load(R"js({"objects": [
        {"name": "A", "components": [{"Probe": {"label": "a"}}]},
        {"name": "B", "components": [{"Probe": {"label": "b"}}]}
    ]})js");
    EXPECT_EQ(journal(), (std::vector<std::string>{"awake a", "awake b"}));  // creation calls run inside the load
    tw.step();
    // Both first-frame calls stand before both per-frame calls: the frame finishes the first kind
    // for the whole scene before it begins the second, and does not go object by object.
    EXPECT_EQ(journal(), (std::vector<std::string>{"awake a", "awake b", "start a", "start b", "update a", "update b"}));
}

// A per-frame call declared by a base class is still the type's own: the frame loop, which passes
// by types that keep the empty one, must not take it for absent.
class Ticker : public Component {
public:
    std::string label;
    void on_frame() override { journal().push_back("tick " + label); }
    static const TypeInfo& static_type();
    static void describe(Fields<Ticker>& f) { f.field("label", &Ticker::label); }
};
SG_COMPONENT(Ticker)

class LateTicker : public Ticker {
public:
    std::string name;
    // The scene sets name, and label is what the inherited on_frame writes, so the value is
    // carried over here. This relies on the fields being filled before the creation call, which
    // the "tick a" and "tick c" entries confirm.
    void on_create() override { label = name; }
    static const TypeInfo& static_type();
    static void describe(Fields<LateTicker>& f) { f.field("name", &LateTicker::name); }
};
SG_COMPONENT(LateTicker)

class Silent : public Component {
public:
    // Declares no per-frame call and neither does a base class of the test's own, which makes it
    // the type the frame loop may pass by.
    static const TypeInfo& static_type();
    static void describe(Fields<Silent>&) {}
};
SG_COMPONENT(Silent)

TEST_F(WorldTest, PerFrameCallsRunInCreationOrderWhetherATypeOrItsBaseDeclaresThem) {
    EXPECT_TRUE(Ticker::static_type().has_frame_call);
    // LateTicker has no on_frame of its own, so this holds only if the inherited one is counted.
    EXPECT_TRUE(LateTicker::static_type().has_frame_call);
    EXPECT_FALSE(Silent::static_type().has_frame_call);
    tw.registry.add<Ticker>();
    tw.registry.add<LateTicker>();
    tw.registry.add<Silent>();
    tw.load(R"js({"objects": [
        {"name": "A", "components": [{"Silent": {}}, {"LateTicker": {"name": "a"}}]},
        {"name": "B", "components": [{"Ticker": {"label": "b"}}, {"Probe": {"label": "b"}}, {"Silent": {}}]},
        {"name": "C", "components": [{"LateTicker": {"name": "c"}}]}
    ]})js");
    // Uses up the first frame, so that Probe's first-frame entry is out of the journal and the
    // comparison below sees per-frame calls alone.
    tw.step();
    journal().clear();
    // The creation call has already copied the empty name by the time add returns, so label has to
    // be set directly.
    tw.object("B").add<LateTicker>().label = "added";  // awoken at once, with no name to take
    tw.step();
    // The added component sits on B but ticks after C's: the order follows the creation of the
    // components and not that of their objects.
    EXPECT_EQ(journal(), (std::vector<std::string>{"tick a", "tick b", "update b", "tick c", "tick added"}));
}

TEST_F(WorldTest, SpawnedInAFirstFrameCallStartsThatFrameAndSpawnedInAPerFrameCallStartsNextFrame) {
    // The two templates lie under an inactive parent, so they get no calls themselves. Entries for
    // "early" and "late" can therefore come only from the copies that A and B spawn.
    tw.load(R"js({"objects": [
        {"name": "Templates", "active": false, "children": [
            {"name": "Early", "components": [{"Probe": {"label": "early"}}]},
            {"name": "Late", "components": [{"Probe": {"label": "late"}}]}
        ]},
        {"name": "A", "components": [{"Probe": {"label": "a", "spawn_in_start": true, "other": {"object": "Templates/Early"}}}]},
        {"name": "B", "components": [{"Probe": {"label": "b", "spawn_in_update": true, "other": {"object": "Templates/Late"}}}]}
    ]})js");
    journal().clear();
    tw.step();
    // the early copy is created, starts and updates in the same frame, before A's per-frame call
    EXPECT_LT(index_of("start early"), index_of("update a"));
    // Exactly one update: the copy made during the first-frame calls joins this frame's per-frame
    // calls and is not run twice.
    EXPECT_EQ(entries_with("update early").size(), 1u);
    // the late copy is created during B's per-frame call: no first frame and no update yet
    EXPECT_EQ(index_of("start late"), -1);
    EXPECT_EQ(index_of("update late"), -1);
    EXPECT_GE(index_of("awake late"), 0);
    journal().clear();
    tw.step();
    // A and B had their first frame already, so the late copy's is the only one due, and it comes
    // ahead of all per-frame calls.
    EXPECT_EQ(journal().front(), "start late");
    EXPECT_LT(index_of("start late"), index_of("update late"));
}

TEST_F(WorldTest, FramePhasesRunInTheDocumentedOrder) {
    tw.load(R"js({"objects": [
        {"name": "Camera", "position": [0, 0, -10], "components": [{"Camera": {}}]},
        {"name": "Ground", "components": [{"BoxCollider": {"size": [4, 4, 4]}}]},
        {"name": "Ball", "position": [0, 5, 0], "components": [
            {"Probe": {"label": "ball"}}, {"Body": {"kinematic": true}}, {"SphereCollider": {"is_trigger": true, "radius": 0.5}},
            {"Waiter": {"seconds": 0}}]}
    ]})js");
    // In this first frame the ball, with radius 0.5 at height 5, is clear of the ground box, whose
    // top is at 2. The overlap therefore begins only in the frame the test watches, and the
    // first-frame calls are out of the way.
    tw.step();
    Object& ball = tw.object("Ball");
    // Started between two frames with a wait of 0, so the routine is due to resume in the very
    // next step, the same one that carries the trigger, the press and the update.
    ball.get<Waiter>()->start_routine(ball.get<Waiter>()->wait_once());
    ball.set_position({0, 0, 0});  // now inside the ground box: the next physics phase reports it
    tw.world->tap(ball);
    journal().clear();
    tw.step();
    auto trigger = index_of("trigger ball Ground"), press = index_of("press ball"), update = index_of("update ball"),
         routine = index_of("routine resumed");
    // A missing trigger would give -1 and slip through the first comparison. Once it is known to
    // be present, each later index must be greater than a real one, so the chain also proves that
    // the other three entries exist.
    ASSERT_GE(trigger, 0);
    EXPECT_LT(trigger, press);
    EXPECT_LT(press, update);
    EXPECT_LT(update, routine);
}

TEST_F(WorldTest, FindsByPathByNameAndByTagAndHiddenObjectsCountAsAbsent) {
    tw.load(R"js({"objects": [
        {"name": "Canvas", "children": [
            {"name": "Panel", "active": false, "children": [{"name": "Ad", "tag": "Label"}]},
            {"name": "Ad", "tag": "Label"}
        ]},
        {"name": "Marker", "tag": "Way"}, {"name": "Marker", "tag": "Way", "active": false}, {"name": "Marker", "tag": "Way"}
    ]})js");
    World& w = *tw.world;
    EXPECT_EQ(w.find("Canvas/Panel/Ad"), nullptr) << "under a hidden panel";
    ASSERT_NE(w.find_any("Canvas/Panel/Ad"), nullptr);
    EXPECT_EQ(w.find("Canvas/Ad"), w.find("Ad")) << "a bare name finds the shown one";
    EXPECT_EQ(w.find("Panel/Ad"), nullptr) << "a path starts at a root";
    EXPECT_EQ(w.find("Canvas/Nothing"), nullptr);
    EXPECT_EQ(tw.object("Canvas").find_child("Panel/Ad"), w.find_any("Canvas/Panel/Ad")) << "relative finds see hidden objects";

    std::vector<Object*> markers;
    // Three markers share the tag but one is inactive, so two are expected, in order of creation
    // as their serials show.
    w.find_all_with_tag("Way", markers);
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_LT(markers[0]->serial(), markers[1]->serial());
    EXPECT_EQ(w.find_with_tag("Way"), markers[0]);
    EXPECT_EQ(w.find("Marker"), markers[0]) << "the first created wins";

    // Only the canvas is switched off; its child's own flag is untouched, yet the child counts as
    // hidden through its parent.
    w.find("Canvas")->set_active(false);
    EXPECT_EQ(w.find("Ad"), nullptr);
    // The vector still holds the two markers from before, so finding it empty shows that the call
    // replaces the contents and does not append.
    w.find_all_with_tag("Label", markers);
    EXPECT_TRUE(markers.empty());
    // find would return null for the canvas while it is hidden, so getting it back needs find_any.
    w.find_any("Canvas")->set_active(true);
    w.find_any("Canvas/Ad")->set_name("Renamed");
    EXPECT_EQ(w.find("Canvas/Ad"), nullptr);
    EXPECT_NE(w.find("Canvas/Renamed"), nullptr);
}

TEST_F(WorldTest, ASpawnedCopyIsNamedCloneAndItsInnerReferencesPointIntoTheCopy) {
    tw.load(R"js({"objects": [
        {"name": "Outside"},
        {"name": "Prefabs", "active": false, "children": [
            {"name": "Tower", "tag": "Normal", "children": [{"name": "Top", "position": [0, 2, 0]}],
             "components": [{"Probe": {"label": "t", "other": {"object": "Prefabs/Tower/Top"}, "numbers": [1, 2]}},
                            {"Probe": {"label": "u", "other": {"object": "Outside"}, "partner": {"object": "Prefabs/Tower"}}}]}
        ]},
        {"name": "AllTowers"}
    ]})js");
    World& w = *tw.world;
    Object& original = tw.object("Prefabs/Tower");
    // The template is inactive only through Prefabs, its parent. Placed under AllTowers, which is
    // shown, the copy is active without being switched on.
    Object* copy = w.spawn(original, {5, 0, 1}, euler(0, 90, 0), w.find("AllTowers"));
    EXPECT_EQ(copy->name(), "Tower(Clone)");
    EXPECT_EQ(copy->path(), "AllTowers/Tower(Clone)");
    EXPECT_EQ(copy->tag(), "Normal");
    EXPECT_TRUE(copy->active());
    EXPECT_NEAR(copy->position().x, 5, 1e-5);
    EXPECT_NEAR(copy->euler_angles().y, 90, 1e-3);
    auto& probes = copy->components();
    // Both components are Probes, so they are told apart by their place in the list, which follows
    // the JSON: "t" first, then "u".
    auto* first = dynamic_cast<Probe*>(probes[0].get());
    auto* second = dynamic_cast<Probe*>(probes[1].get());
    EXPECT_EQ(first->other.get(), copy->child(0)) << "a reference inside the template follows the copy";
    EXPECT_EQ(first->numbers, (std::vector<int>{1, 2}));
    EXPECT_EQ(second->other.get(), w.find("Outside")) << "a reference outside stays";
    // The scene names only an object for partner, and the reference is to a component: the first
    // Probe on that object. In the copy it must lead to the copy's own first Probe, not the
    // template's.
    EXPECT_EQ(second->partner.get(), first) << "a component reference follows the copy too";
    // The copy stands at height 0 and is turned about the vertical axis, so its child keeps its
    // height of 2.
    EXPECT_NEAR(copy->child(0)->position().y, 2, 1e-5);
    EXPECT_EQ(w.find("Prefabs/Tower"), nullptr) << "the template under a hidden parent stays hidden";
}

TEST_F(WorldTest, ACopyMadeUnderItsOwnOriginalIsOneCopyOfTheTreeAsItWas) {
    struct Case { const char* name; const char* parent; const char* path; };
    const Case cases[] = {
        {"under the original itself", "Tree", "Tree/Tree(Clone)"},
        {"under one of its children", "Tree/Branch", "Tree/Branch/Tree(Clone)"},
    };
    for (const Case& c : cases) {
        // Loading replaces the scene, so the second case starts from a clean tree without the copy
        // made by the first.
        tw.load(R"js({"objects": [
            {"name": "Tree", "children": [{"name": "Branch", "position": [1, 0, 0], "children": [{"name": "Leaf"}]}]}
        ]})js");
        World& w = *tw.world;
        Object& tree = tw.object("Tree");
        Object& parent = tw.object(c.parent);
        Object* copy = w.spawn(tree, &parent);
        EXPECT_EQ(copy->path(), c.path) << c.name;
        // One child from before plus the copy: Branch and the copy under Tree, or Leaf and the
        // copy under Branch.
        EXPECT_EQ(parent.child_count(), 2u) << c.name;
        ASSERT_EQ(copy->child_count(), 1u) << c.name << ": the copy is not copied into itself";
        EXPECT_NE(copy->find_child("Branch/Leaf"), nullptr) << c.name;
        // In the second case the copy hangs under the original Branch. Walking the tree after
        // attaching it would find the copy there and bring it along inside itself.
        EXPECT_EQ(copy->find_child("Branch/Tree(Clone)"), nullptr) << c.name;
        EXPECT_NEAR(copy->find_child("Branch")->local_position().x, 1, 1e-6) << c.name;
        EXPECT_TRUE(copy->active()) << c.name;
    }
}

TEST_F(WorldTest, DestructionTakesEffectAtTheEndOfTheFrameAndReferencesReadEmpty) {
    tw.load(R"js({"objects": [
        {"name": "AllEnemies", "children": [
            {"name": "Enemy(0)", "children": [{"name": "SnowEffect"}], "components": [{"Probe": {"label": "e"}}, {"Waiter": {"seconds": 5}}]}
        ]},
        {"name": "Watcher", "components": [{"Probe": {"label": "w", "partner": {"object": "AllEnemies/Enemy(0)"}}}]}
    ]})js");
    tw.step();
    Object& enemy = tw.object("AllEnemies/Enemy(0)");
    // The references outlive the object and can be asked about it later. The plain enemy reference
    // must not be used once the step below has ended the object.
    ObjectRef enemy_ref = &enemy;
    ObjectRef child_ref = enemy.child(0);
    auto* watcher = tw.object("Watcher").get<Probe>();
    enemy.get<Waiter>()->start_routine(enemy.get<Waiter>()->wait_once());

    tw.world->destroy(enemy);
    EXPECT_EQ(tw.world->find("AllEnemies/Enemy(0)"), &enemy) << "still found until the frame ends";
    journal().clear();
    tw.step();
    EXPECT_GE(index_of("update e"), 0) << "and it still runs in that frame";
    EXPECT_FALSE(enemy_ref);
    EXPECT_FALSE(child_ref) << "the children go with it";
    EXPECT_FALSE(watcher->partner);
    EXPECT_EQ(tw.world->find("Enemy(0)"), nullptr);
    EXPECT_EQ(tw.world->find("SnowEffect"), nullptr);
    EXPECT_EQ(tw.world->scheduler().waiting_routines(), 0u) << "its routines end with it";
    // The same name and parent make the newcomer look as much like the old enemy as it can, and
    // the old reference must still not take it for the one that is gone.
    tw.world->create("Enemy(0)", tw.world->find("AllEnemies"));
    EXPECT_FALSE(enemy_ref) << "a new object in the freed place is not the old one";
    // Longer than the routine's five-second wait, so a routine that had survived its object would
    // have written its entry by now.
    tw.run_seconds(6);
    EXPECT_EQ(entries_with("routine resumed").size(), 0u);
}

TEST_F(WorldTest, AHiddenObjectGetsNoCallsAndItsCreationCallWaitsUntilShown) {
    tw.load(R"js({"objects": [{"name": "Panel", "active": false, "components": [{"Probe": {"label": "p"}}]}]})js");
    tw.step(3);
    EXPECT_TRUE(journal().empty());
    tw.world->find_any("Panel")->set_active(true);
    // The creation call runs inside set_active, since no frame has been stepped between showing
    // the panel and this check.
    EXPECT_EQ(journal(), (std::vector<std::string>{"awake p"}));
    tw.step();
    EXPECT_EQ(journal(), (std::vector<std::string>{"awake p", "start p", "update p"}));
}

TEST_F(WorldTest, AParentCannotMoveUnderItsOwnChildAndReparentingKeepsTheWorldPlacement) {
    World& w = *tw.world;
    Object* a = w.create("A");
    Object* b = w.create("B", a);
    // A's offset and doubled scale make the later reparenting a real conversion. B at (5, 5, 5)
    // gets the local position (2, 1.5, 1), as each axis is the distance from A halved.
    a->set_position({1, 2, 3});
    a->set_local_scale({2, 2, 2});
    b->set_position({5, 5, 5});
    // Accepting this would close a loop in which A is its own grandparent, and a walk up the
    // parents would never end. The call is refused and A stays a root.
    a->set_parent(b);
    EXPECT_EQ(a->parent(), nullptr);
    Object* c = w.create("C");
    c->set_position({-1, 0, 4});
    c->set_rotation(euler(0, 45, 0));
    // The true asks to keep the world placement, so the local one has to change: C at (-1, 0, 4)
    // under B at (5, 5, 5) with a world scale of 2 becomes (-3, -2.5, -0.5).
    c->set_parent(b, true);
    EXPECT_NEAR(glm::distance(c->position(), vec3(-1, 0, 4)), 0, 1e-4);
    EXPECT_NEAR(c->euler_angles().y, 45, 1e-3);
    EXPECT_EQ(c->path(), "A/B/C");
}

// A camera 10 above the ground looking straight down with a 90-degree field of view on an 800x600
// screen: a world unit on the ground is about 30 pixels, and the ground's origin is the screen's
// centre. The canvas's unit is 0.1 mm and spans one pixel here, so a finger reaches 35 pixels.
const char* kTapScene = R"js({"objects": [
    {"name": "Eye", "position": [0, 10, 0], "rotation": [90, 0, 0], "components": [{"Camera": {"field_of_view": 90}}]},
    {"name": "Ground", "position": [0, -1, 0], "components": [{"BoxCollider": {"size": [100, 0.2, 100]}}, {"Probe": {"label": "ground"}}]},
    {"name": "Small", "components": [{"BoxCollider": {"size": [0.4, 0.2, 0.4]}}, {"Probe": {"label": "small", "tappable": true}}]},
    {"name": "A", "position": [4, 0, 0], "components": [{"BoxCollider": {"size": [0.4, 0.2, 0.4]}}, {"Probe": {"label": "a", "tappable": true}}]},
    {"name": "B", "position": [6, 0, 0], "components": [{"BoxCollider": {"size": [0.4, 0.2, 0.4]}}, {"Probe": {"label": "b", "tappable": true}}]},
    {"name": "Under", "position": [-5, -0.5, 0], "components": [{"BoxCollider": {"size": [1, 0.2, 1]}}, {"Probe": {"label": "under", "tappable": true}}]},
    {"name": "Over", "position": [-4, 0, 0], "components": [{"BoxCollider": {"size": [2, 0.2, 2]}}, {"Probe": {"label": "over", "tappable": true}}]},
    {"name": "Covered", "position": [-10, 0, 5], "components": [{"BoxCollider": {"size": [0.4, 0.2, 0.4]}}, {"Probe": {"label": "covered", "tappable": true}}]},
    {"name": "Canvas", "components": [{"Canvas": {"reference_resolution": [800, 480], "unit_mm": 0.1}}], "children": [
        {"name": "Beside", "components": [{"ScreenRect": {"size_delta": [30, 30]}}, {"Image": {}}, {"Button": {}}]}
    ]}
]})js";

struct TapReach : WorldTest {
    TapReach() {
        // The pixel counts in these tests rest on this size. At a distance of 10 a 90-degree view
        // is 20 units high, and 600 pixels over 20 units give 30 pixels a unit.
        tw.world->set_screen_size({800, 600});
        tw.load(kTapScene);
        tw.step();
    }
    // What a press and release at that screen position pressed in the scene.
    std::vector<std::string> pressed_at(vec2 at) {
        // Press and release are handed over in separate frames, so the world sees a finger that
        // goes down and later comes up. Clearing first keeps presses of an earlier call out of the
        // result.
        journal().clear();
        tw.world->input().pointer_down(at);
        tw.step();
        tw.world->input().pointer_up(at);
        tw.step();
        std::vector<std::string> pressed;
        for (const std::string& line : journal())
            if (line.starts_with("press ")) pressed.push_back(line.substr(6));
        return pressed;
    }
    // world_to_screen gives a third component as well, which the conversion to vec2 drops.
    vec2 screen_of(const char* path) { return vec2(tw.world->current_camera()->world_to_screen(tw.object(path).position())); }
};

TEST_F(TapReach, APressBesideASmallObjectReachesItWithinAFingersReachAndNotBeyond) {
    EXPECT_FLOAT_EQ(tw.world->finger_reach(), 35);
    const vec2 small = screen_of("Small");  // its tap area reaches about 6 pixels out from here
    // The reach is a straight-line distance from the object's tap area, not a square around it: 26
    // pixels along each side would fit a 35-pixel square, but the point is 37 away.
    struct Case {
        vec2 offset;
        std::vector<std::string> pressed;
    } cases[] = {
        {{0, 0}, {"small"}},        // on its collider
        {{26, 0}, {"small"}},       // 20 pixels beside it
        {{-26, 26}, {"small"}},     // beside a corner, 20 pixels along each side: 28 away
        {{32, 32}, {"ground"}},     // 26 along each side: 37 away, out of reach
        {{50, 0}, {"ground"}},      // 44 beside it: what lies under the finger takes the press
    };
    for (const Case& c : cases) EXPECT_EQ(pressed_at(small + c.offset), c.pressed) << c.offset.x << "," << c.offset.y;
}

TEST_F(TapReach, BetweenTwoObjectsTheNearerTakesThePressAndADirectHitBeatsAnyNeighbour) {
    const vec2 a = screen_of("A"), b = screen_of("B");  // 60 pixels apart, each 12 wide
    // The press is 19 pixels from A's edge and 29 from B's, both within reach, so it is the
    // smaller distance that decides. The next line checks the same from B's side, which rules out
    // a choice by order of creation.
    EXPECT_EQ(pressed_at(a + vec2(25, 0)), std::vector<std::string>{"a"});
    EXPECT_EQ(pressed_at(b - vec2(25, 0)), std::vector<std::string>{"b"});
    // Under was created first and its tap area holds the press as well, but the press hits Over
    const vec2 on_both = vec2(tw.world->current_camera()->world_to_screen({-4.8f, 0, 0}));
    // Under spans x from -5.5 to -4.5 and Over from -5 to -3, so -4.8 lies within both. Over is
    // half a unit higher and so the first thing met from the camera above.
    EXPECT_EQ(pressed_at(on_both), std::vector<std::string>{"over"});
    EXPECT_EQ(tw.world->scene_object_at(on_both), &tw.object("Over"));
    // and the far side of Under, which only Under's area holds, goes to Under past Over's
    const vec2 under_only = vec2(tw.world->current_camera()->world_to_screen({-5.6f, -0.5f, 0}));
    EXPECT_EQ(pressed_at(under_only), std::vector<std::string>{"under"});
}

TEST_F(TapReach, APressOnAControlNeverReachesBesideItIntoTheScene) {
    const vec2 covered = screen_of("Covered");
    // Covered is about 12 pixels wide, so this point is some 14 pixels from its edge, well within
    // reach if no control lay there.
    const vec2 beside = covered + vec2(20, 0);
    // The anchored position counts from the middle of the canvas, so half the size is taken off
    // the screen position to put the button's centre on the point.
    tw.object("Canvas/Beside").get<ScreenRect>()->set_anchored_position(beside - tw.world->size() * 0.5f);
    tw.step();
    // The rest of the test means something only if the button really lies under the point, so it
    // stops here if not.
    ASSERT_EQ(tw.world->control_at(beside), &tw.object("Canvas/Beside"));
    EXPECT_EQ(pressed_at(beside), std::vector<std::string>{"ground"}) << "what it hits under the control, as before";
    tw.object("Canvas/Beside").set_active(false);
    // The same press with the button hidden does reach Covered, which shows that it was the
    // control that held it back.
    EXPECT_EQ(pressed_at(beside), std::vector<std::string>{"covered"});
}

// What the placement cache must never do: hand out a world position, rotation or scale that a walk
// up the parents would not give, to the last bit, after any change to the object or a parent.
TEST_F(WorldTest, AWorldPlacementReadAgainFollowsEveryChangeToTheObjectOrAParent) {
    World& w = *tw.world;
    Object* holder = w.create("Holder");  // at the origin, unturned, unscaled: it moves nothing
    Object* root = w.create("Root", holder);
    Object* mid = w.create("Mid", root);
    Object* leaf = w.create("Leaf", mid);
    Object* other = w.create("Other");
    Object* flat = w.create("Flat", holder);
    flat->set_local_position({-0.0f, 1, 0});  // a walk through the holder makes that -0 a +0
    root->set_local_position({1, 2, 3});
    root->set_local_rotation(euler(10, 20, 30));
    root->set_local_scale({2, 2, 2});
    mid->set_local_position({0, 1, 0});
    mid->set_local_rotation(euler(0, 45, 0));
    leaf->set_local_position({3, 0, -1});
    leaf->set_local_scale({1, 0.5f, 1});
    // Works from local values alone and never asks for a stored world placement, so it is an
    // independent answer to compare with. Each parent first scales, then turns, then shifts the
    // point, from the nearest parent outwards.
    auto walked_position = [](const Object& o) {
        vec3 p = o.local_position();
        for (const Object* up = o.parent(); up; up = up->parent())
            p = up->local_position() + up->local_rotation() * (up->local_scale() * p);
        return p;
    };
    auto walked_rotation = [](const Object& o) {
        quat q = o.local_rotation();
        // A parent's turn goes on the left, as the order of a quaternion product matters.
        for (const Object* up = o.parent(); up; up = up->parent()) q = up->local_rotation() * q;
        return q;
    };
    auto walked_scale = [](const Object& o) {
        vec3 s = o.local_scale();
        // Scales are multiplied axis by axis without regard to turns between the levels, which is
        // what lossy_scale is compared with.
        for (const Object* up = o.parent(); up; up = up->parent()) s *= up->local_scale();
        return s;
    };
    struct Change {
        const char* what;
        // Whether the leaf's placement version must change. It is checked both ways, so a change
        // reported without need fails as well as a missed one.
        bool leaf_moves;
        std::function<void()> make;
    };
    // The changes build on one another and their order matters: moving the old parent leaves the
    // leaf alone only because the middle was put under another parent a few steps before.
    const Change changes[] = {
        {"nothing", false, [] {}},
        {"the root moved", true, [&] { root->set_local_position({-4, 0, 2}); }},
        {"the root turned", true, [&] { root->set_rotation(euler(0, -30, 0)); }},
        {"the root scaled", true, [&] { root->set_local_scale({1, 3, 1}); }},
        {"the middle turned about its own axis", true, [&] { mid->rotate_local({1, 0, 0}, 15); }},
        {"the middle placed in the world", true, [&] { mid->set_position({7, 7, 7}); }},
        {"an unrelated object moved", false, [&] { other->set_local_position({9, 9, 9}); }},
        {"the middle moved under another parent", true, [&] { mid->set_parent(other, false); }},
        {"the new parent moved", true, [&] { other->translate({0, -1, 0}); }},
        {"the leaf turned about a point", true, [&] { leaf->rotate_around({0, 0, 0}, {0, 1, 0}, 90); }},
        {"the old parent moved", false, [&] { root->translate({5, 0, 0}); }},
        {"the middle set to the placement it has", false, [&] {
             // Writing back the same bits must not count as a move. The last change is the
             // opposite case: a -0 equals the 0 it replaces but has other bits, so it does count.
             mid->set_local_position(mid->local_position());
             mid->set_local_rotation(mid->local_rotation());
             mid->set_local_scale(mid->local_scale());
         }},
        {"the middle back under the old parent", true, [&] { mid->set_parent(root, true); }},
        {"the holder moved off the origin", true, [&] { holder->set_local_position({0.5f, 0, 0}); }},
        {"the holder back at the origin", true, [&] { holder->set_local_position({0, 0, 0}); }},
        {"the holder turned", true, [&] { holder->set_local_rotation(euler(0, 180, 0)); }},
        {"the holder unturned", true, [&] { holder->set_local_rotation(quat(1, 0, 0, 0)); }},
        {"the holder at a -0", true, [&] { holder->set_local_position({-0.0f, 0, 0}); }},
    };
    for (const Change& change : changes) {
        // Both counters are read before the change, and only a difference is looked for, not by
        // how much they rise.
        const std::uint32_t before = leaf->placement_version();
        const std::uint32_t children_before = mid->children_moved();
        change.make();
        for (const Object* o : {leaf, mid, flat}) {  // the child read first: it works out its parents too
            // A plain comparison would take -0 and +0 for equal. Flat tells them apart: its local
            // x is -0, and adding the holder's 0 gives +0, so handing out the local value
            // unchanged would fail here.
            EXPECT_TRUE(same_bits(o->position(), walked_position(*o))) << o->name() << " after " << change.what;
            EXPECT_TRUE(same_bits(o->rotation(), walked_rotation(*o))) << o->name() << " after " << change.what;
            EXPECT_TRUE(same_bits(o->lossy_scale(), walked_scale(*o))) << o->name() << " after " << change.what;
        }
        EXPECT_EQ(leaf->placement_version() != before, change.leaf_moves) << change.what;
        // The middle's counter speaks for its children, so it has to change in the same cases as
        // the leaf's own version.
        EXPECT_EQ(mid->children_moved() != children_before, change.leaf_moves) << change.what;
    }
}

// Placing an object in the world under a parent undoes the parent's placement; a parent whose turn
// has a length of exactly 1, or whose scale is 1 on an axis, takes no division there, with the
// very bits the full undoing gives.
TEST_F(WorldTest, AWorldPlacementSetUnderAParentHasTheBitsOfTheFullUndoing) {
    World& w = *tw.world;
    Object* parent = w.create("Parent");
    Object* child = w.create("Child", parent);
    struct Parent {
        const char* what;
        vec3 position;
        quat rotation;
        vec3 scale;
    };
    // The parents cover both the cases that may skip a division and those that may not. The
    // quaternion (0.9, 0.1, 0.3, 0.2) has a squared length of 0.95, so undoing it takes more than
    // flipping the signs of its axis.
    const Parent parents[] = {
        {"plain", vec3(0), quat(1, 0, 0, 0), vec3(1)},
        {"moved", {3, -0.0f, 2}, quat(1, 0, 0, 0), vec3(1)},
        {"turned a quarter", vec3(0), euler(0, 90, 0), vec3(1)},
        {"turned oddly", {1, 2, 3}, euler(10, 20, 30), vec3(1)},
        {"turned, not of unit length", vec3(0), quat(0.9f, 0.1f, 0.3f, 0.2f), vec3(1)},
        {"scaled on one axis", vec3(0), quat(1, 0, 0, 0), {1, 3, 1}},
        {"mirrored and flattened", {0, 1, 0}, euler(0, 45, 0), {-1, 0, 2}},
    };
    // The -0 and the 1e-30 are values whose bits a careless shortcut could change even where the
    // result looks the same.
    const vec3 places[] = {{0, 0, 0}, {-0.0f, 0, 4}, {1.5f, -2, 0.25f}, {1e-30f, 7, -0.0f}};
    const quat turns[] = {quat(1, 0, 0, 0), euler(0, 270, 0), euler(33, -12, 5)};
    for (const Parent& p : parents) {
        // The parent is itself a root, so its local values are also its world placement.
        parent->set_local_position(p.position);
        parent->set_local_rotation(p.rotation);
        parent->set_local_scale(p.scale);
        const quat undo = glm::inverse(p.rotation);
        for (vec3 place : places) {
            child->set_position(place);
            // The parent's steps are undone in reverse: first the shift, then the turn, then the
            // scale.
            vec3 expected = undo * (place - p.position);
            // An axis the parent flattens to 0 cannot be divided out and is set to 0. For a scale
            // of 3 on y, a child placed at y = -2 gets a local y of -2/3.
            for (int i = 0; i < 3; ++i) expected[i] = p.scale[i] != 0 ? expected[i] / p.scale[i] : 0;
            EXPECT_TRUE(same_bits(child->local_position(), expected)) << p.what << ", at " << place.x << " " << place.y << " " << place.z;
        }
        for (quat turn : turns) {
            child->set_rotation(turn);
            // The parent's scale plays no part in the child's turn, so only the rotation is
            // undone.
            EXPECT_TRUE(same_bits(child->local_rotation(), undo * turn)) << p.what;
        }
    }
}

// A spawned copy that some earlier copy's spent parts were made into is a new object in every way
// a player or a script could tell: new name, fields as the template has them, no children it did
// not bring, a first frame of its own, and references to the spent copy still read empty.
class Spark : public Component {
public:
    // Marks the type as one whose spent components may be taken again for a later copy, which the
    // test below checks by comparing addresses.
    static constexpr bool kReusable = true;
    float heat = 0;
    std::vector<int> marks;
    void on_create() override { journal().push_back("awake spark"); }
    void on_first_frame() override { journal().push_back("start spark"); }
    void on_frame() override { journal().push_back("update spark"); }
    static const TypeInfo& static_type();
    // Both fields are described, and both must read as in the template once a spent component is
    // used again: heat goes from 9 back to 1 and marks from three numbers to none.
    static void describe(Fields<Spark>& f) {
        f.field("heat", &Spark::heat);
        f.field("marks", &Spark::marks);
    }
};
SG_COMPONENT(Spark)

TEST_F(WorldTest, ACopySpawnedWhereASpentOneWasIsANewObjectInEveryWay) {
    tw.registry.add<Spark>();
    tw.load(R"js({"objects": [
        {"name": "Prefabs", "active": false, "children": [
            {"name": "Shot", "tag": "Shot", "scale": [0.5, 0.5, 0.5],
             "components": [{"Spark": {"heat": 1}}, {"Renderer": {"mesh": "sphere"}}]}
        ]},
        {"name": "Flying"}
    ]})js");
    World& w = *tw.world;
    Object& original = tw.object("Prefabs/Shot");
    Object* flying = w.find("Flying");
    Object* first = w.spawn(original, {1, 2, 3}, quat(1, 0, 0, 0), flying);
    // From here to the new child, the first copy is changed in whatever could leak into the next
    // one: name, fields, colour, scale and children.
    first->set_name("bulletT-1");
    auto* spent = first->get<Spark>();
    spent->heat = 9;
    spent->marks = {1, 2, 3};
    first->get<Renderer>()->color = vec4(0, 1, 0, 1);
    first->set_local_scale({4, 4, 4});
    w.create("Trail", first);
    ObjectRef first_ref = first;
    // Lets the first copy have its first frame, so a reused component that kept a note of that
    // would show up as a missing "start spark" later.
    tw.step();
    // Destruction takes effect at the end of a frame, so the step after it is needed before the
    // parts are free to be taken again.
    w.destroy(*first);
    tw.step();
    ASSERT_FALSE(first_ref);

    journal().clear();
    Object* second = w.spawn(original, {5, 0, 0}, quat(1, 0, 0, 0), flying);
    // The old pointer is compared here only as an address. The checks that follow prove something
    // about reuse only if this one holds.
    EXPECT_EQ(second->get<Spark>(), spent) << "the spent component is taken again";
    EXPECT_FALSE(first_ref) << "a reference to the spent copy still reads empty";
    EXPECT_EQ(second->name(), "Shot(Clone)");
    EXPECT_EQ(second->tag(), "Shot");
    // The old name was given after spawning, so the lookup by name must have dropped it along with
    // the first copy.
    EXPECT_EQ(w.find("bulletT-1"), nullptr);
    EXPECT_EQ(w.find("Flying/Shot(Clone)"), second);
    EXPECT_EQ(second->child_count(), 0u) << "the spent copy's child went with it";
    EXPECT_EQ(second->get<Spark>()->heat, 1);
    EXPECT_TRUE(second->get<Spark>()->marks.empty());
    // The template sets no colour, so the expected value is the renderer's default and not the
    // green given to the first copy.
    EXPECT_EQ(second->get<Renderer>()->color, vec4(1));
    EXPECT_EQ(second->position(), vec3(5, 0, 0));
    EXPECT_EQ(second->lossy_scale(), vec3(0.5f));
    // The creation call runs inside spawn, and once; the first-frame call has to wait for the step
    // below.
    EXPECT_EQ(journal(), (std::vector<std::string>{"awake spark"}));
    tw.step();
    EXPECT_EQ(journal(), (std::vector<std::string>{"awake spark", "start spark", "update spark"}));
    // Renaming the reused object has to update the lookup both ways: the new name finds it and the
    // name it was spawned with no longer does.
    second->set_name("bulletT-2");
    EXPECT_EQ(w.find("bulletT-2"), second);
    EXPECT_EQ(w.find("Shot(Clone)"), nullptr);
}

}  // namespace
}  // namespace sg::testing
