// The single-target tower: the registry scan and its choice of target, turning, the shot and its
// projectile, the hit 0.1 s later, critical hits, the pause by attack speed and the shot record.
#include "towers/KuleHit.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "battle/EnemyNumber.h"
#include "enemies/EnemyHealth.h"
#include "enemies/Turner.h"
#include "platform/random.h"
#include "tests/engine/ScriptedRandom.h"
#include "tests/engine/TestWorld.h"
#include "towers/Bullet.h"
#include "towers/TowerManager.h"

namespace sg::testing {
namespace {

constexpr double kFrame = 1.0 / 60.0;

std::string num(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// Angles compared on the circle, so 359.9999 reads as 0.
float angle_gap(float a, float b) {
    float gap = std::fmod(std::fabs(a - b), 360.0f);
    return std::fmin(gap, 360.0f - gap);
}

std::string at(vec3 p) { return "[" + num(p.x) + ", " + num(p.y) + ", " + num(p.z) + "]"; }

struct Enemy {
    int index;
    vec3 position;
};

struct Battle {
    float range = 8;
    int ad = 10;
    float as = 1;
    int crit = 0;
    float bullet_speed = 30;
    std::string extra;  // more KuleHit fields, each followed by a comma
    std::string sound;  // the tower's clip
    std::vector<Enemy> enemies{{0, {0, 0, 5}}};
    int enemNum = -1;   // the registry's count; -1: one past the highest index
};

// The tower "T" stands at the origin, its muzzle 1 above; the enemies stand still.
std::string tower_scene(const Battle& s) {
    int count = s.enemNum;
    std::string enemies;
    for (const Enemy& e : s.enemies) {
        if (s.enemNum < 0 && e.index + 1 > count) count = e.index + 1;
        enemies += std::string(enemies.empty() ? "" : ",") + R"js({"name": "Enemy()js" + std::to_string(e.index) +
                   R"js()", "tag": "Enemy", "position": )js" + at(e.position) + R"js(, "components": [
                {"EnemyHealth": {"LevelOneEnemyHealth": 1000}}, {"Turner": {}}]})js";
    }
    std::string clip = s.sound.empty() ? "{}" : R"js({"clip": ")js" + s.sound + "\"}";
    return R"js({"objects": [
        {"name": "GameManager", "children": [
            {"name": "EnemyScript", "components": [{"EnemyNumber": {"enemNum": )js" + std::to_string(count) + R"js(}}]}]},
        {"name": "Prefabs", "active": false, "children": [
            {"name": "Bullet", "components": [{"Bullet": {"speed": )js" + num(s.bullet_speed) + R"js(}}]}]},
        {"name": "AllBullets(Clone)"},
        {"name": "AllEnemies", "children": [)js" + enemies + R"js(]},
        {"name": "AllTowers", "children": [
            {"name": "T", "tag": "Normal", "components": [
                {"KuleHit": {)js" + s.extra + R"js("Range": )js" + num(s.range) + R"js(, "Ad": )js" + std::to_string(s.ad) +
           R"js(, "As": )js" + num(s.as) + R"js(, "crit": )js" + std::to_string(s.crit) + R"js(,
                    "PlatformUst": {"object": "AllTowers/T/Top"}, "bulletStart": {"object": "AllTowers/T/Muzzle"}}},
                {"TowerManager": {}}, {"SoundSource": )js" + clip + R"js(}, {"Animator": {}}
            ], "children": [{"name": "Top"}, {"name": "Muzzle", "position": [0, 1, 0]}]}
        ]}
    ]})js";
}

// A resources folder with a one-second shot sound.
struct SoundFolder {
    SoundFolder() {
        root = std::filesystem::temp_directory_path() / ("spireguard-kulehit-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root);
        auto le32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
        std::string wav = "RIFF" + le32(36 + 8000) + "WAVEfmt " + le32(16) + std::string("\x01\0\x01\0", 4) + le32(8000) +
                          le32(8000) + std::string("\x01\0\x08\0", 4) + "data" + le32(8000) + std::string(8000, '\x80');
        std::ofstream(root / "shot.wav", std::ios::binary) << wav;
    }
    ~SoundFolder() { std::filesystem::remove_all(root); }
    std::filesystem::path root;
};

struct KuleHitTest : ::testing::Test {
    KuleHitTest() { add_types(tw); }
    static void add_types(TestWorld& world) {
        world.registry.add<EnemyNumber>();
        world.registry.add<EnemyHealth>();
        world.registry.add<Turner>();
        world.registry.add<KuleHit>();
        world.registry.add<TowerManager>();
        world.registry.add<Bullet>();
    }
    void load(const Battle& s) { tw.load(tower_scene(s)); }
    KuleHit& tower() { return *tw.object("AllTowers/T").get<KuleHit>(); }
    Object* enemy_object(int i) { return tw.world->find("Enemy(" + std::to_string(i) + ")"); }
    float health(int i) { return enemy_object(i)->get<EnemyHealth>()->Health(); }
    double clock() { return tw.world->time().clock(); }
    // Steps until enemy i's health changes; the game clock of that frame, or -1 if it never does.
    double next_hit(int i, int max_frames = 400) {
        float before = health(i);
        for (int frame = 0; frame < max_frames; ++frame) {
            tw.step();
            if (health(i) != before) return clock();
        }
        return -1;
    }
    std::size_t projectiles() { return tw.object("AllBullets(Clone)").child_count(); }

    TestWorld tw;
};

TEST_F(KuleHitTest, ShootsTheLowestExistingIndexWithinRangeNotTheNearest) {
    Battle s;
    // 1, 3 and 4 are gone; 0 is out of range; 2 is far but within; 5 is near
    s.enemies = {{0, {0, 0, 20}}, {2, {0, 0, 7}}, {5, {0, 0, 2}}};
    load(s);
    tw.step();
    EXPECT_EQ(tower().enemInRange, 2);
    EXPECT_EQ(tower().EndMarker, enemy_object(2));
    EXPECT_FALSE(tower().timeStart);
    // the distances of every enemy that exists are refreshed, in range or not
    EXPECT_FLOAT_EQ(tower().distance[0], 20);
    EXPECT_FLOAT_EQ(tower().distance[2], 7);
    EXPECT_FLOAT_EQ(tower().distance[5], 2);

    tw.run_seconds(0.2f);
    EXPECT_FLOAT_EQ(health(2), 990);
    EXPECT_FLOAT_EQ(tower().health, 990);
    EXPECT_FLOAT_EQ(health(5), 1000);
    EXPECT_FLOAT_EQ(health(0), 1000);
}

TEST_F(KuleHitTest, AnEnemyExactlyAtRangeIsShotOneJustBeyondIsNot) {
    struct Case {
        vec3 position;
        bool shot;
    };
    for (Case c : {Case{{3, 0, 4}, true}, Case{{0, 5, 0}, true}, Case{{3, 0, 4.01f}, false}}) {
        SCOPED_TRACE(at(c.position));
        Battle s;
        s.range = 5;
        s.enemies = {{0, c.position}};
        load(s);
        tw.run_seconds(0.5f);
        EXPECT_EQ(health(0), c.shot ? 990.0f : 1000.0f);
        EXPECT_EQ(tower().timeStart, !c.shot);
    }
}

TEST_F(KuleHitTest, WithNobodyInRangeTheTowerNeitherFiresNorTurnsAndStaysReady) {
    Battle s;
    s.enemies = {{0, {20, 0, 0}}, {1, {0, 0, -9}}};
    load(s);
    tw.run_seconds(2);
    EXPECT_TRUE(tower().timeStart);
    EXPECT_EQ(projectiles(), 0u);
    EXPECT_LT(angle_gap(tw.object("AllTowers/T/Top").euler_angles().y, 0), 1e-6f);
    EXPECT_FLOAT_EQ(health(0), 1000);
    EXPECT_FLOAT_EQ(health(1), 1000);
}

// A registry count below zero (a scene's own value) is a registry of nobody: the distances the
// tower recorded stay as they were, whatever the spawner kept from a wave before.
TEST_F(KuleHitTest, ARegistryCountBelowZeroScansNobodyAndRecordsNoDistance) {
    Battle s;
    s.range = 1;  // nobody in range: the recorded distances are all the scan leaves behind
    s.enemies = {{0, {20, 0, 0}}, {1, {0, 0, 9}}};
    load(s);
    tw.step();
    ASSERT_FLOAT_EQ(tower().distance[1], 9);
    tw.object("GameManager/EnemyScript").get<EnemyNumber>()->enemNum = -1;
    tower().distance.assign(EnemyNumber::kRegistrySize, -5.0f);
    tw.step();
    for (std::size_t i = 0; i < tower().distance.size(); ++i) EXPECT_EQ(tower().distance[i], -5.0f) << "entry " << i;
    EXPECT_TRUE(tower().timeStart);
}

TEST_F(KuleHitTest, TheTopTurnsTowardTheTargetEvenOnceItLeftTheRange) {
    Battle s;
    s.enemies = {{0, {5, 0, 0}}, {1, {0, 0, 5}}};  // the target along +x, another along +z
    load(s);
    tw.step();
    EXPECT_LT(angle_gap(tw.object("AllTowers/T/Top").euler_angles().y, 90), 1e-3f);
    // the target walks away, out of range, while 1 keeps the tower turning
    enemy_object(0)->set_position(vec3(30, 0, 0.1f));
    tw.step();
    EXPECT_LT(angle_gap(tw.object("AllTowers/T/Top").euler_angles().y, yaw_of(vec3(30, 0, 0.1f))), 1e-3f);
    EXPECT_EQ(tower().enemInRange, 0);
}

TEST_F(KuleHitTest, ATargetThatWalksOutDuringTheFlightIsStillHit) {
    load(Battle());
    tw.step();
    enemy_object(0)->set_position(vec3(0, 0, 100));
    tw.run_seconds(0.15f);
    EXPECT_FLOAT_EQ(health(0), 990);
}

TEST_F(KuleHitTest, ATargetRemovedDuringTheFlightTakesNothingAndThePauseIsStillWaited) {
    tw.store.set_string("Item0T", "poison");
    Battle s;
    s.enemies = {{0, {0, 0, 3}}, {1, {0, 0, 4}}};
    load(s);
    tw.step();
    const double shot = clock();
    ASSERT_EQ(tower().enemInRange, 0);
    tw.world->destroy(*enemy_object(0));
    // the next shot goes to 1 only after the whole pause; its hit comes 0.1 s after that
    double hit = next_hit(1);
    EXPECT_GE(hit - shot, 0.1 + 1.05 + 0.1 - 1e-4);
    EXPECT_LE(hit - shot, 0.1 + 1.05 + 0.1 + kFrame + 1e-4);
    EXPECT_FLOAT_EQ(health(1), 990);
    EXPECT_TRUE(enemy_object(1)->get<EnemyHealth>()->Poison) << "the item works on the next target as usual";
}

TEST_F(KuleHitTest, AProjectileShotAtATargetThatGoesInTheSameFrameStaysAtTheMuzzle) {
    load(Battle());
    tw.world->destroy(*enemy_object(0));  // still found, and shot, until the frame ends
    tw.step();
    ASSERT_FALSE(tower().EndMarker) << "the target is gone";
    tw.run_seconds(1);
    Object* projectile = tw.world->find("AllBullets(Clone)/bulletT-1");
    ASSERT_NE(projectile, nullptr);
    EXPECT_EQ(projectile->position(), vec3(0, 1, 0));
    EXPECT_FALSE(tower().timeStart) << "the pause is waited all the same";
}

TEST_F(KuleHitTest, HitsFollowOneAnotherByThePauseOfTheAttackSpeed) {
    struct Case {
        float as;
        double interval;  // at least
        int slack_frames;  // at most this much later
    };
    // a pause of zero or less ends in the next frame, and the scan finds the tower ready one later
    for (Case c : {Case{1.0f, 1.15, 1}, Case{1.5f, 0.65, 1}, Case{2.05f, 0.1, 2}, Case{3.0f, 0.1, 2}}) {
        SCOPED_TRACE(c.as);
        Battle s;
        s.as = c.as;
        load(s);
        double last = next_hit(0);
        ASSERT_GT(last, 0);
        for (int n = 0; n < 3; ++n) {
            double hit = next_hit(0);
            ASSERT_GT(hit, 0);
            EXPECT_GE(hit - last, c.interval - 1e-4);
            EXPECT_LE(hit - last, c.interval + c.slack_frames * kFrame + 1e-4);
            last = hit;
        }
        EXPECT_FLOAT_EQ(health(0), 1000 - 4 * 10);
    }
}

TEST_F(KuleHitTest, CriticalDoublesWhenTheRollIsAtMostCrit) {
    struct Case {
        int crit;
        int roll;  // -1: no roll is made
        int multiplier;
    };
    const Case cases[] = {{0, -1, 1},  {-5, -1, 1}, {1, 1, 2},   {1, 2, 1},   {20, 0, 2},
                          {20, 20, 2}, {20, 21, 1}, {20, 99, 1}, {99, 0, 2},  {99, 99, 2}};
    load(Battle());
    for (const Case& c : cases) {
        SCOPED_TRACE("crit " + std::to_string(c.crit) + ", roll " + std::to_string(c.roll));
        ScriptedRandom scripted;
        if (c.roll >= 0) scripted.next = {c.roll};
        tw.world->set_random(&scripted);
        tower().crit = c.crit;
        EXPECT_EQ(tower().Critical(), c.multiplier);
        if (c.roll < 0) {
            EXPECT_TRUE(scripted.asked.empty());
        } else {
            ASSERT_EQ(scripted.asked.size(), 1u);
            EXPECT_EQ(scripted.asked[0], std::make_pair(0, 100));
        }
        tw.world->set_random(&tw.random);
    }
}

TEST_F(KuleHitTest, ACriticalHitTakesTwiceTheDamage) {
    struct Case {
        int crit;
        int roll;
        float left;
    };
    for (Case c : {Case{20, 20, 980}, Case{20, 21, 990}, Case{99, 99, 980}, Case{0, 0, 990}}) {
        SCOPED_TRACE("crit " + std::to_string(c.crit) + ", roll " + std::to_string(c.roll));
        ScriptedRandom scripted;
        scripted.next = {c.roll};
        tw.world->set_random(&scripted);
        Battle s;
        s.crit = c.crit;
        load(s);
        tw.run_seconds(0.2f);
        EXPECT_FLOAT_EQ(health(0), c.left);
        tw.world->set_random(&tw.random);
    }
}

TEST_F(KuleHitTest, EachShotSpawnsANumberedProjectileFromTheMuzzleAtTheTarget) {
    Battle s;
    s.as = 3;
    s.bullet_speed = 0;  // they stay where they start
    s.enemies = {{0, {5, 0, 0}}};
    load(s);
    tw.step();
    Object* first = tw.world->find("AllBullets(Clone)/bulletT-1");
    ASSERT_NE(first, nullptr);
    const Bullet& flight = *first->get<Bullet>();
    EXPECT_EQ(flight.endMarker, enemy_object(0));
    EXPECT_EQ(flight.startMarker, &tw.object("AllTowers/T/Muzzle"));
    EXPECT_EQ(tower().bullets.at(1), first);
    EXPECT_EQ(tower().e, 2);

    next_hit(0);
    next_hit(0);  // the second shot was fired 0.1 s before its hit, with the top turned by then
    Object* second = tw.world->find("AllBullets(Clone)/bulletT-2");
    ASSERT_NE(second, nullptr);
    vec3 angles = second->euler_angles();
    EXPECT_LT(angle_gap(angles.x, 0), 1e-3f);
    EXPECT_LT(angle_gap(angles.y, 90 + 90), 1e-3f);
    EXPECT_LT(angle_gap(angles.z, 90), 1e-3f);
    EXPECT_EQ(projectiles(), 2u);
}

TEST_F(KuleHitTest, PastTheShotRecordTheTowerKeepsFiringAndNamingItsShots) {
    Battle s;
    s.as = 3;
    s.bullet_speed = 0;
    s.extra = R"js("e": 99999, )js";
    load(s);
    for (int n = 0; n < 3; ++n) ASSERT_GT(next_hit(0), 0);
    EXPECT_FLOAT_EQ(health(0), 970);
    for (const char* name : {"bulletT-99999", "bulletT-100000", "bulletT-100001"})
        EXPECT_NE(tw.world->find(std::string("AllBullets(Clone)/") + name), nullptr) << name;
    EXPECT_EQ(tower().e, 100002);
    ASSERT_EQ(tower().bullets.size(), static_cast<std::size_t>(KuleHit::bulletNum));
    EXPECT_EQ(tower().bullets.back(), tw.world->find("bulletT-99999"));
}

TEST_F(KuleHitTest, TheShotSoundPlaysAtTheShotAndTheAnimationOnlyForTheFirstSecond) {
    SoundFolder folder;
    TestWorld world(folder.root);
    add_types(world);
    Battle s;
    s.sound = "shot";
    world.load(tower_scene(s));
    world.step();
    EXPECT_EQ(world.audio.plays(), 1) << "the shot";
    world.run_seconds(0.5f);
    EXPECT_EQ(world.audio.plays(), 1) << "the hit is silent";
    EXPECT_TRUE(world.object("AllTowers/T").get<Animator>()->enabled);
    world.run_seconds(0.5f);
    EXPECT_FALSE(world.object("AllTowers/T").get<Animator>()->enabled);
}

}  // namespace
}  // namespace sg::testing
