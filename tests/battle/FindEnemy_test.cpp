// The follow camera: it follows the enemy of the index under test, walks the indexes up to the wave
// number one per frame, and otherwise rests above the start of the path.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/EnemyNumber.h"
#include "battle/FindEnemy.h"
#include "enemies/EnemyHealth.h"
#include "enemies/Turner.h"
#include "platform/store.h"
#include "tests/battle/EnemyTemplate.h"
#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {


// Builds a battle with one wave already walking and the camera at rest. The wave number is stored
// before the scene loads, so it is there when the components start.
struct FollowWorld {
    explicit FollowWorld(int stored) {
        tw.registry.add<EnemyNumber>();
        tw.registry.add<FindEnemy>();
        tw.registry.add<Turner>();
        tw.registry.add<EnemyHealth>();
        tw.store.set_int("WaweNumber", stored);
        tw.load(R"js({"objects": [
            {"name": "Prefabs", "active": false, "children": [)js" +
                enemy_template() + R"js(]},
            {"name": "AllEnemies"},
            {"name": "GameManager", "children": [{"name": "EnemyScript", "components": [{"EnemyNumber": {
                "enemPrefab": {"object": "Prefabs/Enemy"}, "allEnem": {"object": "AllEnemies"}}}]}]},
            {"name": "FollowCam", "position": [9, 9, 9], "components": [{"Camera": {}}, {"FindEnemy": {}}]}
        ]})js");
        // The first step lets the components start before CreateEnemy is called by hand; the
        // second runs a frame with the enemies in place.
        tw.step();
        tw.object("GameManager/EnemyScript").get<EnemyNumber>()->CreateEnemy();
        tw.step();
    }
    FindEnemy& follow() { return *tw.object("FollowCam").get<FindEnemy>(); }
    Object& camera() { return tw.object("FollowCam"); }
    // Looks the enemy up by path on each call and gives null once it is gone, so a caller that
    // dereferences the result must know that the enemy still exists.
    Object* enemy(int i) { return tw.world->find("AllEnemies/Enemy(" + std::to_string(i) + ")"); }
    TestWorld tw;
};

// A quaternion and its negative are the same rotation, hence the absolute value. The dot product
// is the cosine of half the angle between the two, so the limit lets through a difference of about
// half a degree.
bool same_rotation(quat a, quat b) { return std::abs(glm::dot(a, b)) > 1 - 1e-5f; }

void expect_at_rest(Object& camera) {
    EXPECT_NEAR(glm::distance(camera.position(), vec3(0, 5, 100)), 0, 1e-4f);
    EXPECT_TRUE(same_rotation(camera.rotation(), euler(30, 45, 0)));
}

// The scene loads the camera at (9, 9, 9), so the first check shows that it was moved to the
// resting place. Pushing it to (3, 3, 3) then shows that a frame without an enemy to follow puts
// it back.
TEST(FollowCamera, NotFollowingItRestsAboveTheStartOfThePath) {
    FollowWorld w(2);
    expect_at_rest(w.camera());
    w.camera().set_position(vec3(3, 3, 3));
    w.tw.step();
    expect_at_rest(w.camera());
}

TEST(FollowCamera, ItFollowsTheEnemyUnderTestAndMovesOnWhenThatOneIsGone) {
    FollowWorld w(2);  // three enemies
    w.enemy(0)->set_rotation(euler(0, 90, 0));
    w.follow().CameraStart();
    w.tw.step();
    EXPECT_EQ(w.follow().enemy, w.enemy(0));
    EXPECT_NEAR(glm::distance(w.camera().position(), w.enemy(0)->position() + vec3(0, 0.3f, 0)), 0, 1e-4f);
    EXPECT_TRUE(same_rotation(w.camera().rotation(), euler(0, 90, 0)));

    w.enemy(0)->set_position(vec3(5, 0, 110));
    w.tw.step();
    EXPECT_NEAR(glm::distance(w.camera().position(), vec3(5, 0.3f, 110)), 0, 1e-4f);

    w.tw.world->destroy(*w.enemy(0));
    w.tw.step(2);  // gone at the end of the first; the second tries index 0 and moves on
    // The frame that misses only raises the index. Enemy(1) is picked up in the frame after it,
    // which is why another step comes before the next checks.
    EXPECT_EQ(w.follow().enemyIndex, 1);
    w.tw.step();
    EXPECT_EQ(w.follow().enemy, w.enemy(1));
    EXPECT_NEAR(glm::distance(w.camera().position(), w.enemy(1)->position() + vec3(0, 0.3f, 0)), 0, 1e-4f);
}

TEST(FollowCamera, TheWalkStopsAtTheWaveNumberNotAtTheWavesSize) {
    FollowWorld w(7);  // twenty enemies at wave number 7
    for (int i = 0; i <= 7; ++i) w.tw.world->destroy(*w.enemy(i));
    w.tw.step();
    ASSERT_NE(w.enemy(8), nullptr);

    // A leftover index, to show that CameraStart begins again at 0: otherwise the first frame
    // below could not end at index 1.
    w.follow().enemyIndex = 12;
    w.follow().CameraStart();
    w.camera().set_position(vec3(3, 3, 3));
    // Frame 1 tries index 0 and leaves 1, and so on until frame 7 tries index 6 and leaves 7.
    // Enemies 0 to 7 are gone, so none of these frames finds one.
    for (int frame = 1; frame <= 7; ++frame) {
        w.tw.step();
        EXPECT_EQ(w.follow().enemyIndex, frame);
        EXPECT_TRUE(w.follow().startButon);
        EXPECT_NEAR(glm::distance(w.camera().position(), vec3(3, 3, 3)), 0, 1e-4f) << "a search frame moves nothing";
    }
    w.tw.step();  // index 7 is not found and is not below the wave number
    EXPECT_EQ(w.follow().enemyIndex, 0);
    EXPECT_FALSE(w.follow().startButon);
    EXPECT_FALSE(w.follow().enemy);
    expect_at_rest(w.camera());
    w.tw.step(3);
    expect_at_rest(w.camera());
    EXPECT_FALSE(w.follow().enemy) << "Enemy(8) is never tried";
}

}  // namespace
}  // namespace sg::testing
