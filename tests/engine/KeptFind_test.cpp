// A find kept between frames must give what the find gives now after every change that can reach
// it, and be left alone by changes to other names.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/kept_find.h"
#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

// Leaf occurs three times, at two depths and once under an inactive root, so that hiding, moving
// or renaming one can change which object a bare name finds.
constexpr const char* kScene = R"js({"objects": [
    {"name": "A", "children": [
        {"name": "B", "children": [{"name": "Leaf"}]},
        {"name": "Leaf"}
    ]},
    {"name": "C", "active": false, "children": [{"name": "Leaf"}]},
    {"name": "Other"}
]})js";

TEST(KeptFind, GivesWhatTheFindGivesNowAfterEveryChangeThatCanReachIt) {
    TestWorld tw;
    tw.load(kScene);
    World& world = *tw.world;
    // A mix of bare names, full paths, paths that match only after a later rename or copy, and one
    // name that matches nothing, since a kept miss must be renewed as well.
    const std::vector<std::string> finds = {"Leaf", "A/B/Leaf", "A/Leaf", "C/Leaf", "B/Leaf", "A/B", "D/Leaf",
                                            "Other", "A(Clone)/B/Leaf", "Leaf(Clone)", "Nothing"};
    // One kept find for each path, living through the whole list of changes, so a result gone
    // stale at one step is caught at that step.
    std::vector<KeptFind> kept(finds.size());
    // Held by pointer because the steps below rename and move this object, after which its first
    // path no longer leads to it.
    Object* first_leaf = world.find("A/B/Leaf");
    Object* copy = nullptr;
    // The steps build on each other, so their order matters. The first fills the kept finds and
    // the second reads them back unchanged. The lambdas capture by reference and run later, which
    // lets one step set the copy that later steps hide and destroy. A destroy and the end of its
    // frame are separate steps for the leaf, so the finds are compared while it is still waiting
    // to go.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"the load", [] {}},
        {"nothing", [] {}},
        {"a frame", [&] { tw.step(); }},
        {"the first leaf hidden", [&] { first_leaf->set_active(false); }},
        {"the first leaf shown", [&] { first_leaf->set_active(true); }},
        {"its parent hidden", [&] { tw.object("A/B").set_active(false); }},
        {"its parent shown", [&] { tw.object("A/B").set_active(true); }},
        {"the root hidden", [&] { tw.object("A").set_active(false); }},
        {"the root shown", [&] { tw.object("A").set_active(true); }},
        {"the hidden root shown", [&] { tw.object("C").set_active(true); }},
        {"and hidden again", [&] { tw.object("C").set_active(false); }},
        {"its parent renamed", [&] { tw.object("A/B").set_name("D"); }},
        {"a root renamed under the renamed parent's old path", [&] { tw.object("Other").set_name("B"); }},
        {"the root renamed", [&] { tw.object("A").set_name("E"); }},
        {"both renamed back", [&] {
             // The child goes first: once the root is called A again, the path E/D leads nowhere.
             tw.object("E/D").set_name("B");
             tw.object("E").set_name("A");
         }},
        {"the first leaf moved under the hidden root", [&] { first_leaf->set_parent(&tw.object("C")); }},
        {"and back", [&] { first_leaf->set_parent(&tw.object("A/B")); }},
        {"its parent made a root", [&] { tw.object("A/B").set_parent(nullptr); }},
        {"and put back", [&] { tw.object("B").set_parent(&tw.object("A")); }},
        {"a leaf made as a root", [&] { world.create("Leaf"); }},
        {"the first leaf renamed away", [&] { first_leaf->set_name("Gone"); }},
        {"an object renamed to a leaf", [&] { tw.object("B").set_name("Leaf"); }},
        {"and back", [&] { tw.object("Leaf").set_name("B"); }},
        {"the renamed leaf back", [&] { first_leaf->set_name("Leaf"); }},
        {"a copy of the root", [&] { copy = world.spawn(tw.object("A")); }},
        {"a copy of a leaf beside it", [&] { world.spawn(*first_leaf, &tw.object("A/B")); }},
        {"the first leaf asked to go", [&] { world.destroy(*first_leaf); }},
        {"the end of that frame", [&] { tw.step(); }},
        {"the copy hidden", [&] { copy->set_active(false); }},
        {"the copy's parent asked to go, at the end of the frame", [&] {
             world.destroy(*copy);
             tw.step();
         }},
        {"a new scene", [&] { tw.load(kScene); }},
    };
    for (const auto& [after, change] : changes) {
        change();
        // The fresh find is the yardstick, so no expected objects need listing.
        for (std::size_t i = 0; i < finds.size(); ++i)
            EXPECT_EQ(kept[i].find(world, finds[i]), world.find(finds[i])) << after << ": " << finds[i];
    }
}

// The towers keep their finds of the enemies while projectiles come and go every frame.
TEST(KeptFind, ObjectsOfOtherNamesComingAndGoingLeaveItHeld) {
    TestWorld tw;
    tw.load(kScene);
    World& world = *tw.world;
    KeptFind leaf;
    KeptFind path;
    // Both must search once before holds can mean anything.
    leaf.find(world, "Leaf");
    path.find(world, "A/B/Leaf");
    Object* shot = world.create("bullet3-17", &tw.object("Other"));
    shot->set_name("bullet3-18");
    shot->set_active(false);
    shot->set_active(true);
    world.destroy(*shot);
    // The destroyed object leaves at the end of the frame, so the step brings its removal into the
    // test as well.
    tw.step();
    // This asks holds and not find, because find would give the right object even after a needless
    // new search.
    EXPECT_TRUE(leaf.holds(world));
    EXPECT_TRUE(path.holds(world));
    tw.object("A/B/Leaf").set_active(false);
    EXPECT_FALSE(leaf.holds(world));
    EXPECT_FALSE(path.holds(world));
}

}  // namespace
}  // namespace sg::testing
