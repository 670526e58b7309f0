// The camera button: one camera shown at a time, cycling in list order and wrapping to the first.
#include "cameras/ChangeCamera.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/camera.h"
#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

// Loads three cameras and a ChangeCamera whose list each test supplies as JSON, then calls
// CamButton and reads which cameras are active. A and B start active and C inactive, so a list
// that takes effect visibly changes the scene, while an ignored one leaves "AB".
struct Switch {
    explicit Switch(const char* cameras) {
        tw.registry.add<ChangeCamera>();
        tw.load(R"js({"objects": [
            {"name": "A", "components": [{"Camera": {}}]}, {"name": "B", "components": [{"Camera": {}}]},
            {"name": "C", "active": false, "components": [{"Camera": {}}]},
            {"name": "Switch", "components": [{"ChangeCamera": {"cameras": )js" + std::string(cameras) + "}}]}]}");
        tw.step();
    }
    ChangeCamera& change() { return *tw.object("Switch").get<ChangeCamera>(); }
    // The names of the shown cameras, in scene order.
    std::string shown() {
        // Two active cameras would give two letters, so a single letter also proves the others
        // hidden.
        std::string out;
        for (const char* name : {"A", "B", "C"})
            if (tw.object(name).active_self()) out += name;
        return out;
    }
    TestWorld tw;
};

TEST(ChangeCamera, ShowsOnlyTheFirstCameraThenEachInTurnWrappingToTheFirst) {
    Switch w(R"js([{"object": "A"}, {"object": "B"}, {"object": "C"}])js");
    EXPECT_EQ(w.shown(), "A");
    std::string seen;
    // Five presses from A pass the end of the list once and reach C again.
    for (int press = 0; press < 5; ++press) {
        w.change().CamButton();
        seen += w.shown() + " ";
    }
    EXPECT_EQ(seen, "B C A B C ");
    EXPECT_EQ(w.tw.world->current_camera(), w.tw.object("C").get<Camera>());
}

TEST(ChangeCamera, AnEmptyListShowsNothingAndThePressDoesNothing) {
    Switch w("[]");
    EXPECT_EQ(w.shown(), "AB") << "the cameras stay as the scene set them";
    w.change().CamButton();
    EXPECT_EQ(w.shown(), "AB");
}

TEST(ChangeCamera, AnIndexOutsideTheListStartsOverAtTheFirstCamera) {
    Switch w(R"js([{"object": "A"}, {"object": "B"}])js");
    // Far past a list of two. The press goes to index 0 and shows A, not on to 8.
    w.change().cameraIndex = 7;
    w.change().CamButton();
    EXPECT_EQ(w.change().cameraIndex, 0);
    EXPECT_EQ(w.shown(), "A");
}

}  // namespace
}  // namespace sg::testing
