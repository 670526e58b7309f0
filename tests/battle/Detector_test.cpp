// The tower position cache: the towers and their screen positions through the scene's first camera,
// recorded on the first frame and again when asked, within the tables the scene gives.
#include <gtest/gtest.h>

#include <string>

#include "battle/Detector.h"
#include "battle/StartBut.h"
#include "platform/camera.h"
#include "platform/fields.h"
#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

// Stands in for a build spot that rebuilds its stored tower on its first frame.
class Rebuilder : public Component {
public:
    // The new tower becomes the fourth child of AllTowers, which is why the test looks for it in
    // entry 3. At x = 1 it is 10 units in front of the main camera.
    void on_first_frame() override {
        Object* tower = scene().create("yol (3)", scene().find("AllTowers"));
        tower->set_position(vec3(1, 0, 0));
    }
    static const TypeInfo& static_type();
    // With no fields to read, a scene gives this component as an empty object.
    static void describe(Fields<Rebuilder>&) {}
};
SG_COMPONENT(Rebuilder)

// The test world's screen is 1280 x 720; a 60° camera at (0, 0, -10) looking along +z draws the
// origin at the centre, and one unit sideways at 10 units away as 360 / tan 30° / 10 pixels.
constexpr float kPixelsPerUnitAt10 = 62.3538f;

// The tables text is pasted in as the Detector's JSON members, and extra_objects goes straight
// after the last object, so it has to begin with its own comma.
std::string cache_scene(const std::string& tables, bool with_camera, const std::string& extra_objects) {
    // The two cameras differ in order and depth: Main Camera is listed first, while Top Camera has
    // depth 5. This lets a test tell the first camera from the one drawn on top. The text ends in
    // a comma because AllTowers follows it.
    std::string cameras = with_camera ? R"js(
        {"name": "Main Camera", "position": [0, 0, -10], "components": [{"Camera": {}}]},
        {"name": "Top Camera", "position": [0, 50, 0], "rotation": [90, 0, 0], "components": [{"Camera": {"depth": 5}}]},)js"
                                      : "";
    return R"js({"objects": [)js" + cameras + R"js(
        {"name": "AllTowers", "children": [
            {"name": "yol (184)", "position": [0, 0, 0]},
            {"name": "yol (12)", "position": [1, 0, 0]},
            {"name": "yol (7)", "position": [0, 2, 10]}]},
        {"name": "StartButton", "components": [{"StartBut": {}}]},
        {"name": "GameManager", "components": [{"Detector": {)js" +
           tables + "}}]}" + extra_objects + "]}";
}

// The component types are registered before the scene that names them is loaded. Loading runs no
// frame, so each test calls step() itself before it looks at the tables.
struct CacheWorld {
    explicit CacheWorld(const std::string& tables, bool with_camera = true, const std::string& extra_objects = "") {
        tw.registry.add<Detector>();
        tw.registry.add<StartBut>();
        tw.registry.add<Rebuilder>();
        tw.load(cache_scene(tables, with_camera, extra_objects));
    }
    Detector& detect() { return *tw.object("GameManager").get<Detector>(); }
    // Towers are counted by their place under AllTowers, not by the number in their name: 0 is
    // "yol (184)", 1 is "yol (12)" and 2 is "yol (7)".
    Object* tower(std::size_t j) { return tw.object("AllTowers").child(j); }
    TestWorld tw;
};

// x and y are pixels and allow a hundredth of one, which covers the rounded pixel constant; z is
// the distance in front of the camera in world units and is held tighter.
void expect_screen(vec3 actual, vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-2f);
    EXPECT_NEAR(actual.y, expected.y, 1e-2f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

constexpr const char* kThreeEntries =
    R"js("targetPos": [null, null, null], "realTargetPos": [[0, 0, 0], [0, 0, 0], [0, 0, 0]])js";

TEST(TowerPositionCache, TheFirstFrameRecordsEveryTowerThroughTheFirstCamera) {
    CacheWorld w(kThreeEntries);
    w.tw.step();
    Detector& detect = w.detect();
    EXPECT_EQ(detect.x, 1);
    EXPECT_EQ(detect.cam.object(), &w.tw.object("Main Camera")) << "the first camera, not the one drawn on top";
    EXPECT_EQ(detect.start.object(), &w.tw.object("StartButton"));
    for (std::size_t j = 0; j < 3; ++j) EXPECT_EQ(detect.targetPos[j], w.tower(j)) << "tower " << j;
    // The first tower stands at the origin, so it lands in the middle of the 1280 x 720 screen, 10
    // units from the camera at z = -10.
    expect_screen(detect.realTargetPos[0], vec3(640, 360, 10));
    expect_screen(detect.realTargetPos[1], vec3(640 + kPixelsPerUnitAt10, 360, 10));
    // At z = 10 the tower is 20 units away, so a unit covers half as many pixels: 2 * 62.3538 / 2
    // = 62.3538. Adding it to 360 for a higher tower means that screen y grows upward.
    expect_screen(detect.realTargetPos[2], vec3(640, 360 + kPixelsPerUnitAt10, 20));  // twice as high, twice as far
}

TEST(TowerPositionCache, ATowerRebuiltOnTheFirstFrameAfterTheCacheStartsIsRecordedToo) {
    // The fourth entry in both tables leaves room for the tower that Rebuilder adds to the three
    // in the scene.
    CacheWorld w(R"js("targetPos": [null, null, null, null], "realTargetPos": [[0, 0, 0], [0, 0, 0], [0, 0, 0], [0, 0, 0]])js",
                 true, R"js(, {"name": "Place", "components": [{"Rebuilder": {}}]})js");
    // A single step has to cover both the making of the tower and its recording.
    w.tw.step();
    EXPECT_EQ(w.detect().targetPos[3], w.tw.world->find("AllTowers/yol (3)"));
    expect_screen(w.detect().realTargetPos[3], vec3(640 + kPixelsPerUnitAt10, 360, 10));
}

TEST(TowerPositionCache, ItRecordsAgainOnlyWhenAskedTo) {
    CacheWorld w(kThreeEntries);
    w.tw.step();
    w.tower(1)->set_position(vec3(-1, 0, 0));
    w.tw.step(2);
    // The tower now stands at x = -1, which would draw at 577.65, but the recorded 702.35 stays
    // through both frames.
    expect_screen(w.detect().realTargetPos[1], vec3(640 + kPixelsPerUnitAt10, 360, 10));

    w.detect().x = 0;  // what a wave start with items lying in the world does
    w.tw.step();
    EXPECT_EQ(w.detect().x, 1);
    // The new record follows the move: 640 - 62.3538 = 577.65.
    expect_screen(w.detect().realTargetPos[1], vec3(640 - kPixelsPerUnitAt10, 360, 10));
}

TEST(TowerPositionCache, MoreTowersThanTableEntriesRecordsWhatFits) {
    // The tables differ in length on purpose. Of three towers, two fit the first table and one the
    // second, so each table has to be held to its own size.
    CacheWorld w(R"js("targetPos": [null, null], "realTargetPos": [[7, 7, 7]])js");
    w.tw.step();
    Detector& detect = w.detect();
    EXPECT_EQ(detect.x, 1);
    // The sizes are checked first because the lines below index the tables, and they also show
    // that recording doesn't grow them.
    ASSERT_EQ(detect.targetPos.size(), 2u);
    ASSERT_EQ(detect.realTargetPos.size(), 1u);
    EXPECT_EQ(detect.targetPos[0], w.tower(0));
    EXPECT_EQ(detect.targetPos[1], w.tower(1));
    expect_screen(detect.realTargetPos[0], vec3(640, 360, 10));
}

TEST(TowerPositionCache, WithoutACameraNothingIsRecordedButTheCacheCountsAsDone) {
    // 7, 7, 7 is a marker: if it is still there after the step, the entry was not written, not
    // even with zeros.
    CacheWorld w(R"js("targetPos": [null, null, null], "realTargetPos": [[7, 7, 7], [7, 7, 7], [7, 7, 7]])js",
                 /*with_camera=*/false);
    w.tw.step();
    Detector& detect = w.detect();
    EXPECT_EQ(detect.x, 1);
    EXPECT_FALSE(detect.cam);
    // The towers are in the scene here too, so an empty entry shows that a missing camera also
    // stops the objects from being recorded, not just their positions.
    EXPECT_FALSE(detect.targetPos[0]);
    EXPECT_EQ(detect.realTargetPos[0], vec3(7, 7, 7));
}

}  // namespace
}  // namespace sg::testing
