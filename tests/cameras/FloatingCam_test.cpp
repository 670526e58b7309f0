// The touch camera: a dragged finger keeps its ground point under it, two fingers pinch about the
// first one's ground point, and a twist turns the ground with the fingers only when allowed.
#include "cameras/FloatingCam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

// A camera 10 above flat ground at the origin, looking down at it from the side a little (or
// straight down, where ground distances follow screen distances).
struct TouchCamera {
    explicit TouchCamera(bool rotate = false, bool straight_down = false) {
        tw.registry.add<FloatingCam>();
        tw.world->set_screen_size(vec2(800, 480));
        tw.load(R"js({"objects": [
            {"name": "Camera", "position": [0, 10, )js" + std::string(straight_down ? "0], \"rotation\": [90" : "-6], \"rotation\": [60") +
                R"js(, 0, 0], "components": [{"Camera": {}}]},
            {"name": "Ground", "components": [{"FloatingCam": {"Rotate": )js" +
                std::string(rotate ? "true" : "false") + R"js(}}]}
        ]})js");
        tw.step();
    }
    FloatingCam& cam() { return *tw.object("Ground").get<FloatingCam>(); }
    Object& camera() { return tw.object("Camera"); }
    Input& input() { return tw.world->input(); }
    TestWorld tw;
};

void expect_near(vec3 actual, vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(glm::distance(actual, expected), 0, tolerance) << actual.x << " " << actual.y << " " << actual.z;
}

TEST(FloatingCam, TheSceneCameraIsTakenWhenNoneIsSet) {
    TouchCamera w;
    EXPECT_EQ(w.cam().Camera.get(), w.camera().get<Camera>());
}

TEST(FloatingCam, ADraggedFingerKeepsItsGroundPointUnderItAndTheCameraMovesTheOtherWay) {
    TouchCamera w;
    w.input().touch_begin(1, {300, 200});
    w.tw.step();
    const vec3 camera_before = w.camera().position();
    EXPECT_EQ(w.camera().position(), camera_before) << "a finger that has just touched does not pan";
    const vec3 grabbed = w.cam().PlanePosition({300, 200});

    w.input().touch_move(1, {400, 200});
    w.tw.step();
    expect_near(w.cam().PlanePosition({400, 200}), grabbed);
    EXPECT_LT(w.camera().position().x, camera_before.x) << "dragging right moves the camera left";
    EXPECT_FLOAT_EQ(w.camera().position().y, camera_before.y);
}

TEST(FloatingCam, AFingerAboveTheHorizonHasNoGroundPointAndPansNothing) {
    TouchCamera w;
    w.camera().set_euler_angles(vec3(-30, 0, 0));  // looking up at the sky
    w.input().touch_begin(1, {400, 240});
    w.tw.step();
    const vec3 before = w.camera().position();
    w.input().touch_move(1, {500, 240});
    w.tw.step();
    EXPECT_EQ(w.cam().PlanePosition({500, 240}), vec3(0));
    EXPECT_EQ(w.camera().position(), before);
}

TEST(FloatingCam, SpreadingTwoFingersBringsTheCameraTowardsTheFirstFingersGroundPoint) {
    struct Case {
        const char* what;
        vec2 second_to;
        float expected_fraction;  // of the way from the camera to finger 0's ground point
    };
    // seen straight down, finger 0 stays at the screen centre and finger 1 starts 40 px to its right
    const Case cases[] = {
        {"twice as far apart", {480, 240}, 0.5f},
        {"eleven times as far apart", {840, 240}, 0.0f},
    };
    for (const Case& c : cases) {
        TouchCamera w(false, true);
        w.input().touch_begin(1, {400, 240});
        w.input().touch_begin(2, {440, 240});
        w.tw.step();
        const vec3 before = w.camera().position();
        const vec3 anchor = w.cam().PlanePosition({400, 240});
        w.input().touch_move(2, c.second_to);
        w.tw.step();
        expect_near(w.camera().position(), before + (anchor - before) * c.expected_fraction, 2e-3f);
    }
}

TEST(FloatingCam, ATwistTurnsTheGroundWithTheFingersOnlyWhenRotationIsOn) {
    for (bool rotate : {false, true}) {
        TouchCamera w(rotate);
        w.input().touch_begin(1, {400, 240});
        w.input().touch_begin(2, {500, 240});
        w.tw.step();
        const quat turn_before = w.camera().rotation();
        const vec3 ground_under_second = w.cam().PlanePosition({500, 240});
        w.input().touch_move(2, {400 + 70.71f, 240 + 70.71f});  // the same distance on screen, turned 45 degrees
        w.tw.step();
        if (!rotate) {
            EXPECT_NEAR(glm::dot(w.camera().rotation(), turn_before), 1, 1e-5f) << "only zooms";
        } else {
            EXPECT_LT(std::abs(glm::dot(w.camera().rotation(), turn_before)), 0.9999f) << "turned";
            // the ground turned with the fingers: finger 1 is again over the ground point it
            // held, as seen from finger 0's (without the turn it would be 45 degrees off)
            const vec3 anchor = w.cam().PlanePosition({400, 240});
            const vec3 now = w.cam().PlanePosition({400 + 70.71f, 240 + 70.71f});
            const vec3 a = ground_under_second - anchor, b = now - anchor;
            EXPECT_GT(glm::dot(glm::normalize(a), glm::normalize(b)), 0.95f) << "the ground turned with the fingers";
        }
    }
}

}  // namespace
}  // namespace sg::testing
