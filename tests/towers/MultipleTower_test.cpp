// The two-barrel tower: two projectiles per shot from its two muzzles, one hit per shot, and its top
// a quarter turn further than a single-target tower's.
#include "towers/MultipleTower.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "battle/EnemyNumber.h"
#include "enemies/EnemyHealth.h"
#include "enemies/Turner.h"
#include "tests/engine/TestWorld.h"
#include "towers/Bullet.h"
#include "towers/TowerManager.h"

namespace sg::testing {
namespace {

// Nine significant digits are enough to tell any float from its neighbours, so a coordinate keeps
// its value when written into the scene text. The longest such text, with sign, point and
// exponent, fits well inside 32 characters.
std::string num(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// Measures the shorter way round the circle, from 0 to 180 degrees. A plain difference would fail
// at the wrap: 359.9995 against 0 differs by 359.9995, but the smaller of that and its remainder
// to 360 is 0.0005. The sign of an angle does not matter either, as -90 against 270 gives 360,
// which fmod turns into 0.
float angle_gap(float a, float b) {
    float gap = std::fmod(std::fabs(a - b), 360.0f);
    return std::fmin(gap, 360.0f - gap);
}

// The tower "T" at the origin (extra fields replace the stats given before them) with its muzzles either side; one enemy, standing still.
std::string multi_scene(vec3 enemy, const std::string& extra_fields = "") {
    // The extra fields are spliced into the middle of the MultipleTower object, so a caller must
    // end them with a comma; an empty string leaves the JSON valid.
    return R"js({"objects": [
        {"name": "GameManager", "children": [{"name": "EnemyScript", "components": [{"EnemyNumber": {"enemNum": 1}}]}]},
        {"name": "Prefabs", "active": false, "children": [{"name": "Bullet", "components": [{"Bullet": {"speed": 0}}]}]},
        {"name": "AllBullets(Clone)"},
        {"name": "AllEnemies", "children": [
            {"name": "Enemy(0)", "tag": "Enemy", "position": [)js" + num(enemy.x) + ", " + num(enemy.y) + ", " + num(enemy.z) +
           R"js(], "components": [{"EnemyHealth": {"LevelOneEnemyHealth": 1000}}, {"Turner": {}}]}]},
        {"name": "AllTowers", "children": [
            {"name": "T", "tag": "Multi", "components": [
                {"MultipleTower": {"Range": 8, "Ad": 10, "As": 1, "crit": 0, )js" + extra_fields + R"js(
                    "PlatformUst": {"object": "AllTowers/T/Top"},
                    "bulletStart1": {"object": "AllTowers/T/Muzzle1"}, "bulletStart2": {"object": "AllTowers/T/Muzzle2"}}},
                {"TowerManager": {}}, {"SoundSource": {}}, {"Animator": {}}
            ], "children": [{"name": "Top"}, {"name": "Muzzle1", "position": [-0.5, 1, 0]},
                            {"name": "Muzzle2", "position": [0.5, 1, 0]}]}
        ]}
    ]})js";
}

// Registers the game components before a test loads a scene that names them. The accessors look
// their object up by path on each call, so they follow a scene loaded again, and they dereference
// the result unchecked, so a test has to load first.
struct MultipleTowerTest : ::testing::Test {
    MultipleTowerTest() {
        tw.registry.add<EnemyNumber>();
        tw.registry.add<EnemyHealth>();
        tw.registry.add<Turner>();
        tw.registry.add<MultipleTower>();
        tw.registry.add<TowerManager>();
        tw.registry.add<Bullet>();
    }
    MultipleTower& tower() { return *tw.object("AllTowers/T").get<MultipleTower>(); }
    Object& enemy() { return tw.object("AllEnemies/Enemy(0)"); }
    float health() { return enemy().get<EnemyHealth>()->Health(); }

    TestWorld tw;
};

TEST_F(MultipleTowerTest, AShotSpawnsTwoProjectilesFromTheTwoMuzzlesAndHitsOnce) {
    tw.load(multi_scene({0, 0, 5}));
    tw.step();
    // The number in a projectile's name is its shot number, and the second muzzle's is 1000
    // higher. The same two numbers index the tower's record below.
    Object* first = tw.world->find("AllBullets(Clone)/bulletT-1");
    Object* second = tw.world->find("AllBullets(Clone)/bulletT-1001");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(tw.object("AllBullets(Clone)").child_count(), 2u);
    EXPECT_EQ(first->get<Bullet>()->startMarker, &tw.object("AllTowers/T/Muzzle1"));
    EXPECT_EQ(second->get<Bullet>()->startMarker, &tw.object("AllTowers/T/Muzzle2"));
    EXPECT_EQ(first->get<Bullet>()->endMarker, &enemy());
    EXPECT_EQ(second->get<Bullet>()->endMarker, &enemy());
    EXPECT_EQ(tower().bullets.at(1), first);
    EXPECT_EQ(tower().bullets.at(1001), second);
    // The counter advances once per shot and not once per projectile: shot 1 took entries 1 and
    // 1001, and the next one is 2.
    EXPECT_EQ(tower().e, 2);

    // Long enough for the hit of 10 to land on the 1000 health. If both projectiles did damage,
    // this would read 980.
    tw.run_seconds(0.2f);
    EXPECT_FLOAT_EQ(health(), 990) << "one hit, not two";
    tw.run_seconds(1.2f);
    EXPECT_FLOAT_EQ(health(), 980);
    EXPECT_NE(tw.world->find("bulletT-2"), nullptr);
    EXPECT_NE(tw.world->find("bulletT-1002"), nullptr);
}

TEST_F(MultipleTowerTest, TheTopTurnsAQuarterTurnFurtherThanTheTargetsYaw) {
    struct Case {
        vec3 enemy;
        float top_yaw;
    };
    // The targets' own yaws are 0, 90 and -90 degrees, and 90 is added to each. The last case
    // lands on 0, where the angle may read as slightly under 360, hence the comparison through
    // angle_gap.
    for (Case c : {Case{{0, 0, 5}, 90}, Case{{5, 0, 0}, 180}, Case{{-5, 0, 0}, 0}}) {
        SCOPED_TRACE(c.top_yaw);
        tw.load(multi_scene(c.enemy));
        tw.step();
        EXPECT_LT(angle_gap(tw.object("AllTowers/T/Top").euler_angles().y, c.top_yaw), 1e-3f);
    }
}

TEST_F(MultipleTowerTest, NearTheEndOfTheShotRecordTheSecondProjectilesGoUnrecorded) {
    // Starting at 98999, the three shots take numbers 98999, 99000 and 99001, and their second
    // projectiles 99999, 100000 and 100001. Just the first of those second numbers is still inside
    // the record.
    tw.load(multi_scene({0, 0, 5}, R"js("e": 98999, "As": 3, )js"));
    for (int shot = 0; shot < 3; ++shot) tw.run_seconds(0.15f);
    EXPECT_FLOAT_EQ(health(), 970);
    // All six projectiles exist in the world, so running out of record entries stops neither the
    // spawning nor the hits counted above.
    for (const char* name : {"bulletT-98999", "bulletT-99999", "bulletT-99000", "bulletT-100000", "bulletT-99001",
                             "bulletT-100001"})
        EXPECT_NE(tw.world->find(name), nullptr) << name;
    // The size is the highest recorded entry plus one, so it ends at 100000 with 99999 as the last
    // entry; 100000 and 100001 left no trace.
    ASSERT_EQ(tower().bullets.size(), static_cast<std::size_t>(MultipleTower::bulletNum));
    EXPECT_EQ(tower().bullets.back(), tw.world->find("bulletT-99999"));
    EXPECT_EQ(tower().bullets.at(99001), tw.world->find("bulletT-99001"));
}

TEST_F(MultipleTowerTest, ATemplateWithAShortDistanceTableStillScansTheWholeRegistry) {
    // Three entries stand in for a template saved with a table smaller than the registry. One
    // frame must bring it to full size, and entry 0 then holds the enemy's distance from the
    // origin, 5.
    tw.load(multi_scene({0, 0, 5}, R"js("distance": [0, 0, 0], )js"));
    tw.step();
    EXPECT_EQ(tower().distance.size(), static_cast<std::size_t>(EnemyNumber::kRegistrySize));
    EXPECT_FLOAT_EQ(tower().distance[0], 5);
}

}  // namespace
}  // namespace sg::testing
