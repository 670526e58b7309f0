// The free-look camera: one direction of travel a frame in the order W, S, A, D, and the mouse
// turning it within its limits.
#include "cameras/CameraMove.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

// Puts a CameraMove on a single object, feeds the world's input with held keys or pointer
// positions, steps frames and compares the object's position and angles. Pointer positions are
// absolute, so a turn comes from the difference between two of them. The fields argument is the
// component's JSON, which lets a test set its own turning speeds.
struct FreeLook {
    explicit FreeLook(const char* fields = "{}") {
        tw.registry.add<CameraMove>();
        tw.load(R"js({"objects": [{"name": "Eye", "components": [{"CameraMove": )js" + std::string(fields) + "}]}]}");
        tw.step();
    }
    CameraMove& move() { return *tw.object("Eye").get<CameraMove>(); }
    Object& eye() { return tw.object("Eye"); }
    TestWorld tw;
};

TEST(CameraMove, KeysMoveOneDirectionAFrameAtAUnitASecondWInFront) {
    struct Case {
        std::vector<Key> held;
        const char* expected;  // the eye's own axis it travels along
    };
    const std::vector<Case> cases = {
        {{Key::W}, "forward"}, {{Key::S}, "back"}, {{Key::A}, "left"}, {{Key::D}, "right"},
        {{Key::W, Key::D}, "forward"}, {{Key::S, Key::A}, "back"}, {{Key::A, Key::D}, "left"},
    };
    for (const Case& c : cases) {
        FreeLook w;
        const vec3 start = w.eye().position();
        // Read before the move, since the camera rests at a tilt and its axes are not the world's.
        const vec3 forward = w.eye().forward(), right = w.eye().right();
        for (Key key : c.held) w.tw.world->input().key_down(key);
        // Sixty frames make one second, so the distance covered should be one unit.
        w.tw.step(60);
        const vec3 moved = w.eye().position() - start;
        const std::string way = c.expected;
        const vec3 expected = way == "forward" ? forward : way == "back" ? -forward : way == "left" ? -right : right;
        EXPECT_NEAR(glm::distance(moved, expected), 0, 0.02f) << way;
    }
}

TEST(CameraMove, TheMouseTurnsItWithinItsLimits) {
    FreeLook w(R"js({"speedH": 2, "speedV": 3})js");
    EXPECT_NEAR(w.eye().euler_angles().x, 30, 1e-3f) << "at rest it looks down 30 degrees";
    EXPECT_NEAR(w.eye().euler_angles().y, 270, 1e-3f) << "and along -x";

    // the mouse axes are a tenth of the pointer's movement in pixels
    w.tw.world->input().pointer_move({100, 0});
    w.tw.step();
    // 100 pixels give an axis of 10, times speedH 2.
    EXPECT_FLOAT_EQ(w.move().yaw, 20);
    w.tw.world->input().pointer_move({1000, 100});
    w.tw.step();
    // 900 pixels more would add 180 to the 20.
    EXPECT_FLOAT_EQ(w.move().yaw, 90) << "held at its limit";
    // 100 pixels up the screen give 10, times speedV 3, and the sign turns over.
    EXPECT_FLOAT_EQ(w.move().pitch, -30);
    w.tw.world->input().pointer_move({2000, 100});
    w.tw.step();
    EXPECT_FLOAT_EQ(w.move().yaw, 90) << "further movement that way is ignored";
    // The rest's 270 plus 90 is a full turn.
    EXPECT_NEAR(w.eye().euler_angles().y, 0, 1e-3f);
    EXPECT_NEAR(w.eye().euler_angles().x, 0, 1e-3f) << "pitch -30 plus the rest's 30";
    w.tw.world->input().pointer_move({2000, 1000});
    w.tw.step();
    EXPECT_FLOAT_EQ(w.move().pitch, -60);
}

}  // namespace
}  // namespace sg::testing
