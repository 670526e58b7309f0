// The showcase director: it waits for the first wave, then runs its shots in order, each handing
// over by distance, time or event.
#include "cameras/ZVideoScript.h"

#include <gtest/gtest.h>

#include <string>

#include "enemies/Turner.h"
#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::string tower(const char* name, float x) {
    return R"js({"name": ")js" + std::string(name) + R"js(", "position": [)js" + std::to_string(x) +
           R"js(, 0, 110], "children": [{"name": "Base"}, {"name": "Top", "rotation": [0, 45, 0]}, {"name": "Gun", "position": [0, 2, 0]}]})js";
}

// Eight shot cameras (5 shown at the start, as the scene leaves it), three towers of which two are
// the named views, and two enemies to ride behind.
std::string show_scene(const char* second_tower = "Range1", const char* third_tower = "Range2") {
    std::string cameras, refs;
    const char* placements[8] = {"[0, 6, 100]", "[9, 6, 100]", "[5, 3, 115]", "[3, 4, 105]", "[6, 4, 105]", "[0, 0, 0]", "[0, 0, 0]", "[10, 5, 112]"};
    for (int i = 0; i < 8; ++i) {
        cameras += std::string(i ? "," : "") + R"js({"name": "Shot)js" + std::to_string(i) + R"js(", "active": )js" +
                   (i == 5 ? "true" : "false") + R"js(, "position": )js" + placements[i] + R"js(, "components": [{"Camera": {}}]})js";
        refs += std::string(i ? "," : "") + R"js({"object": "Shot)js" + std::to_string(i) + R"js("})js";
    }
    return R"js({"objects": [)js" + cameras + R"js(,
        {"name": "AllTowers", "children": [)js" + tower("yol (1)", 0) + "," + tower(second_tower, 4) + "," + tower(third_tower, 8) + R"js(]},
        {"name": "AllEnemies", "children": [
            {"name": "Enemy(8)", "position": [1, 0, 104], "components": [{"Turner": {}}]},
            {"name": "Enemy(9)", "position": [1, 0, 102], "rotation": [0, 90, 0], "components": [{"Turner": {}}]}]},
        {"name": "Centre", "position": [10, 0, 112]},
        {"name": "Director", "components": [{"ZVideoScript": {"rotator": {"object": "Centre"}, "speed": 3, "cameras": [)js" +
           refs + "]}}]}]}";
}

struct Show {
    explicit Show(std::string scene = show_scene()) {
        tw.registry.add<ZVideoScript>();
        tw.registry.add<Turner>();
        tw.load(scene);
        tw.step();
    }
    ZVideoScript& director() { return *tw.object("Director").get<ZVideoScript>(); }
    Object& shot(int i) { return tw.object("Shot" + std::to_string(i)); }
    int shown() {
        int which = -1, count = 0;
        for (int i = 0; i < 8; ++i)
            if (shot(i).active_self()) which = i, ++count;
        return count == 1 ? which : -2;
    }
    // Frames until the shown shot changes from `from`, at most `limit` seconds; the seconds taken.
    float run_while_shown(int from, float limit) {
        int frames = 0;
        while (shown() == from && frames * kFrame < limit) {
            tw.step();
            ++frames;
        }
        return static_cast<float>(frames) * kFrame;
    }
    void start_first_wave() { tw.world->create("AllBullets(Clone)"); }
    TestWorld tw;
};

TEST(ZVideoScript, WaitsForTheFirstWaveThenRunsItsShotsInOrder) {
    Show w;
    w.tw.step(60);
    EXPECT_EQ(w.shown(), 5) << "before the first wave the cameras stay as the scene set them";
    EXPECT_EQ(w.director().x, 0);

    w.start_first_wave();
    w.tw.step();
    EXPECT_EQ(w.director().x, 1);
    ASSERT_EQ(w.shown(), 0) << "the show hides camera 5 and begins with camera 0";

    // 0: along +x at speed 3 until x reaches 9
    EXPECT_NEAR(w.run_while_shown(0, 10), 3.0f, 0.05f);
    ASSERT_EQ(w.shown(), 1);
    EXPECT_GE(w.shot(0).position().x, 9);
    // 1: back along -x at 1.5 times the speed until x is down to 4.5
    EXPECT_NEAR(w.run_while_shown(1, 10), 1.0f, 0.05f);
    ASSERT_EQ(w.shown(), 2);
    // 2: down and along -z while above 1.5, then along -z alone until z is down to 111
    w.run_while_shown(2, 10);
    ASSERT_EQ(w.shown(), 3);
    EXPECT_NEAR(w.shot(2).position().y, 1.5f, 0.06f) << "the descent stops at 1.5";
    EXPECT_LE(w.shot(2).position().z, 111);

    // 3 and 4: eight seconds each over the third part of towers 1 and 2, turned as their tops
    w.tw.step();
    EXPECT_NEAR(glm::distance(w.shot(3).position(), vec3(4, 2.3f, 110)), 0, 1e-4f);
    EXPECT_NEAR(w.shot(3).euler_angles().y, 45, 1e-3f);
    w.tw.world->time().set_speed(0);
    w.tw.step(600);
    EXPECT_EQ(w.shown(), 3) << "a paused game holds the shot";
    w.tw.world->time().set_speed(1);
    EXPECT_NEAR(w.run_while_shown(3, 20), 8.0f - kFrame, 0.05f);
    ASSERT_EQ(w.shown(), 4);
    EXPECT_NEAR(w.run_while_shown(4, 20), 8.0f, 0.05f);
    ASSERT_EQ(w.shown(), 6);

    // 6: rides above enemy 9 until enemy 8 or 9 reaches the home tower
    w.tw.step(30);
    EXPECT_NEAR(glm::distance(w.shot(6).position(), vec3(1, 1, 102)), 0, 1e-4f);
    EXPECT_EQ(w.shown(), 6);
    w.tw.object("AllEnemies/Enemy(8)").get<Turner>()->carpti = true;
    w.tw.step();
    ASSERT_EQ(w.shown(), 7);

    // 7: an orbit about the centre, 30 degrees a second, for good
    const float radius = glm::distance(vec2(w.shot(7).position().x, w.shot(7).position().z), vec2(10, 112));
    w.tw.step(120);
    EXPECT_EQ(w.shown(), 7);
    EXPECT_EQ(w.director().x, 4);
    EXPECT_NEAR(glm::distance(vec2(w.shot(7).position().x, w.shot(7).position().z), vec2(10, 112)), radius, 1e-3f);
    EXPECT_NEAR(w.shot(7).euler_angles().y, 60, 0.6f);
}

TEST(ZVideoScript, TheRideEndsWhenBothEnemiesAreGoneSomeOtherWay) {
    Show w;
    w.start_first_wave();
    w.tw.step();
    w.shot(0).set_active(false);
    w.shot(6).set_active(true);
    w.tw.step();
    EXPECT_EQ(w.shown(), 6);
    w.tw.world->destroy(w.tw.object("AllEnemies/Enemy(8)"));
    w.tw.world->destroy(w.tw.object("AllEnemies/Enemy(9)"));
    w.tw.step(2);
    EXPECT_EQ(w.shown(), 7) << "the show does not stand still behind nothing";
}

// A battle whose towers are all named after their build spots has no "Range1" or "Range2": the two
// tower shots then keep the views the scene gave their cameras, rather than stand inside a tower.
TEST(ZVideoScript, WithoutTheNamedTowersTheTowerShotsKeepTheirOwnViews) {
    Show w(show_scene("yol (2)", "yol (3)"));
    w.start_first_wave();
    w.tw.step();
    w.shot(0).set_active(false);
    w.shot(3).set_active(true);
    w.tw.step(60);
    EXPECT_EQ(w.shown(), 3);
    EXPECT_EQ(w.shot(3).position(), vec3(3, 4, 105));
    w.run_while_shown(3, 20);
    ASSERT_EQ(w.shown(), 4) << "the shot still lasts its eight seconds";
    w.tw.step(60);
    EXPECT_EQ(w.shot(4).position(), vec3(6, 4, 105));
}

}  // namespace
}  // namespace sg::testing
