// The tesla tower: the nearest enemy by tag, re-chosen every 0.5 s; the hit 0.05 s after the shot
// on whatever it holds then; the lightning line, its maths and its pause with the game.
#include "towers/Electric.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "enemies/EnemyHealth.h"
#include "platform/random.h"
#include "tests/engine/TestWorld.h"
#include "towers/TowerManager.h"

namespace sg::testing {
namespace {

// Builds a scene with one tower and a list of enemies, steps it at 60 frames per second, and reads
// the results from the tower's fields, its line, the enemies' health and the count of sounds
// played. Scenes are JSON text put together from each test's enemies, range and sound. Where exact
// bolt shapes matter, a scripted random source replaces the world's own. Timing checks count from
// the first step after a load, because the tower picks a target and shoots in that frame.
constexpr double kFrame = 1.0 / 60.0;

// Gives the reals a test scripts, in order, then the high end of each range; remembers every
// range asked for.
class ScriptedRandom final : public Random {
public:
    int range(int low, int) override { return low; }
    float range(float low, float high) override {
        // Noted before a value is chosen, so asked holds the calls in order whether or not their
        // results were scripted.
        asked.emplace_back(low, high);
        // With nothing scripted the result is the top of the range, so a jitter range of -0.2 to
        // 0.2 gives exactly 0.2.
        if (next.empty()) return high;
        float value = next.front();
        next.pop_front();
        return value;
    }

    std::deque<float> next;
    std::vector<std::pair<float, float>> asked;
};

std::string num(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

struct Enemy {
    std::string name;
    vec3 position;
    // Enemies are found by tag, so a test can place an object the tower must ignore by giving
    // another one.
    std::string tag = "Enemy";
};

// The tesla "Tesla" at the origin, its emitter on it.
std::string tesla_scene(const std::vector<Enemy>& enemies, float range = 8, const std::string& sound = "") {
    // Health of 1000 against an Ad of 10 leaves room for many hits, and one hit shows as exactly
    // 990. The emitter sits at the tower's own origin, so distances can be read straight from the
    // enemies' positions.
    std::string list;
    for (const Enemy& e : enemies)
        list += std::string(list.empty() ? "" : ",") + R"js({"name": ")js" + e.name + R"js(", "tag": ")js" + e.tag +
                R"js(", "position": [)js" + num(e.position.x) + ", " + num(e.position.y) + ", " + num(e.position.z) +
                R"js(], "components": [{"EnemyHealth": {"LevelOneEnemyHealth": 1000}}]})js";
    // Without a sound name the source gets no clip at all. A name is given without its extension,
    // as in "zap" for zap.wav.
    std::string clip = sound.empty() ? "{}" : R"js({"clip": ")js" + sound + "\"}";
    return R"js({"objects": [
        {"name": "AllEnemies", "children": [)js" + list + R"js(]},
        {"name": "AllTowers", "children": [
            {"name": "Tesla", "tag": "tesla", "components": [
                {"Electric": {"Range": )js" + num(range) + R"js(, "Ad": 10, "As": 1, "crit": 0,
                              "transformPointA": {"object": "AllTowers/Tesla/Emitter"}}},
                {"TowerManager": {}}, {"LineStrip": {}}, {"SoundSource": )js" + clip + R"js(}, {"Animator": {}}
            ], "children": [{"name": "Emitter"}]}
        ]}
    ]})js";
}

// A temporary folder with one silent sound file, deleted with this object, so it has to outlive
// the worlds that load from it. The process id in its name keeps test runs going on at the same
// time out of each other's folder.
struct SoundFolder {
    SoundFolder() {
        root = std::filesystem::temp_directory_path() / ("spireguard-electric-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root);
        // WAV numbers are stored lowest byte first, and shifting gives that order on any machine.
        auto le32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
        // One second of silence: 8000 one-byte mono samples at 8000 per second, each at 0x80, the
        // middle of the unsigned range. The first size counts what follows it, 36 bytes of headers
        // plus the samples. The short fields need an explicit length of 4, since a plain literal
        // would end at its first zero byte.
        std::string wav = "RIFF" + le32(36 + 8000) + "WAVEfmt " + le32(16) + std::string("\x01\0\x01\0", 4) + le32(8000) +
                          le32(8000) + std::string("\x01\0\x08\0", 4) + "data" + le32(8000) + std::string(8000, '\x80');
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a world reads it.
        std::ofstream(root / "zap.wav", std::ios::binary) << wav;
    }
    ~SoundFolder() { std::filesystem::remove_all(root); }
    std::filesystem::path root;
};

// The shorter way round between two angles in degrees: 350 and 10 differ by 340, which gives 360 -
// 340 = 20. Without it, 90 and -270 would count as different directions.
float angle_gap(float a, float b) {
    float gap = std::fmod(std::fabs(a - b), 360.0f);
    return std::fmin(gap, 360.0f - gap);
}

struct ElectricTest : ::testing::Test {
    ElectricTest() { add_types(tw); }
    // Static and given its world, so a test that builds its own TestWorld can register the same
    // types. It has to run before the scene naming them is loaded.
    static void add_types(TestWorld& world) {
        world.registry.add<EnemyHealth>();
        world.registry.add<Electric>();
        world.registry.add<TowerManager>();
    }
    Electric& tower() { return *tw.object("AllTowers/Tesla").get<Electric>(); }
    LineStrip& line() { return *tw.object("AllTowers/Tesla").get<LineStrip>(); }
    Object* enemy(const std::string& name) { return tw.world->find(name); }
    float health(const std::string& name) { return enemy(name)->get<EnemyHealth>()->Health(); }
    // Steps until the bolt is redrawn (the timer starts again); false if it never is.
    bool until_redraw(int max_frames = 10) {
        for (int frame = 0; frame < max_frames; ++frame) {
            float before = tower().timer;
            tw.step();
            // The timer grows until a redraw sets it back, so a fall marks the redraw. Returning
            // in that very frame lets the caller read the line as just drawn.
            if (tower().timer < before) return true;
        }
        return false;
    }

    TestWorld tw;
};

TEST_F(ElectricTest, TargetsTheNearestEnemyWithinRangeWhateverItsIndex) {
    struct Case {
        const char* what;
        std::vector<Enemy> enemies;
        float range;
        const char* target;  // "" for none
    };
    // The range limit is included: (3, 0, 4) is exactly 5 away and is taken, while z = 4.01 gives
    // about 5.008 and is not. In the tie both enemies are 5 away, and the one listed first wins
    // although its number is higher.
    const Case cases[] = {
        {"nearest, not lowest index", {{"Enemy(0)", {0, 0, 6}}, {"Enemy(1)", {0, 0, 4}}}, 8, "Enemy(1)"},
        {"a tie goes to the first collected", {{"Enemy(3)", {0, 0, 5}}, {"Enemy(1)", {5, 0, 0}}}, 8, "Enemy(3)"},
        {"exactly at range", {{"Enemy(0)", {3, 0, 4}}}, 5, "Enemy(0)"},
        {"just beyond range", {{"Enemy(0)", {3, 0, 4.01f}}}, 5, ""},
        {"only tagged enemies", {{"Enemy(0)", {0, 0, 6}}, {"Rock", {0, 0, 1}, "Untagged"}}, 8, "Enemy(0)"},
        {"nobody", {}, 8, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tw.load(tesla_scene(c.enemies, c.range));
        tw.step();
        if (*c.target) {
            EXPECT_EQ(tower().EndMarker, enemy(c.target));
        } else {
            EXPECT_FALSE(tower().EndMarker);
        }
    }
}

TEST_F(ElectricTest, KeepsItsTargetUntilTheNextChoiceHalfASecondLater) {
    tw.load(tesla_scene({{"Enemy(0)", {0, 0, 4}}, {"Enemy(1)", {0, 0, 6}}}));
    tw.step();
    ASSERT_EQ(tower().EndMarker, enemy("Enemy(0)"));
    enemy("Enemy(1)")->set_position(vec3(0, 0, 2));
    enemy("Enemy(0)")->set_position(vec3(0, 0, 30));  // out of range, still the target for now
    // With the first step this is 28 frames after the choice, about 0.47 s, just short of the next
    // one. The two steps that follow reach 0.5 s.
    tw.step(28);
    EXPECT_EQ(tower().EndMarker, enemy("Enemy(0)"));
    tw.step(2);
    EXPECT_EQ(tower().EndMarker, enemy("Enemy(1)"));
}

TEST_F(ElectricTest, TheHitLandsOnWhateverItHoldsWhenItIsDue) {
    tw.load(tesla_scene({{"Enemy(0)", {0, 0, 4}}, {"Enemy(1)", {0, 0, 6}}}));
    tw.step();
    ASSERT_EQ(tower().EndMarker, enemy("Enemy(0)"));
    enemy("Enemy(1)")->set_position(vec3(0, 0, 1));
    // Forces a new choice between the shot and its hit, without waiting for the half second. The
    // nearer enemy then takes the damage, though the shot was fired while the other was held.
    tower().UpdateTarget();
    // Long enough for the 0.05 s strike delay, and too short for a second shot, so exactly one hit
    // is seen.
    tw.run_seconds(0.1f);
    EXPECT_FLOAT_EQ(health("Enemy(1)"), 990);
    EXPECT_FLOAT_EQ(health("Enemy(0)"), 1000);
}

TEST_F(ElectricTest, HitsEveryPausePlusTheStrikeDelay) {
    tw.load(tesla_scene({{"Enemy(0)", {0, 0, 4}}}));
    std::vector<double> hits;
    float last = 1000;
    // Hits are about 66 frames apart, so three fit well within 400. The limit only stops the loop
    // if the tower does not fire.
    for (int frame = 0; frame < 400 && hits.size() < 3; ++frame) {
        tw.step();
        if (health("Enemy(0)") != last) hits.push_back(tw.world->time().clock());
        last = health("Enemy(0)");
    }
    ASSERT_EQ(hits.size(), 3u);
    // The clock reads one frame at the shot, and 0.05 s is three more.
    EXPECT_NEAR(hits[0], 4 * kFrame, 1e-4) << "0.05 s after the shot in the first frame";
    for (std::size_t n = 1; n < hits.size(); ++n) {
        EXPECT_GE(hits[n] - hits[n - 1], 0.05 + 1.05 - 1e-4);
        // A wait can only end on a frame, so a gap may run up to one frame over the 1.1 s.
        EXPECT_LE(hits[n] - hits[n - 1], 0.05 + 1.05 + kFrame + 1e-4);
    }
}

TEST_F(ElectricTest, TheLineShowsOnlyWhileThereIsATarget) {
    tw.load(tesla_scene({{"Enemy(0)", {0, 0, 20}}}));
    tw.step();
    EXPECT_FALSE(line().enabled) << "nobody in range";

    tw.load(tesla_scene({{"Enemy(0)", {0, 0, 4}}}));
    tw.step();
    EXPECT_TRUE(line().enabled);
    tw.world->destroy(*enemy("Enemy(0)"));
    // The removed enemy is still there during the first of these frames, and the tower notices its
    // absence in the second.
    tw.step(2);
    EXPECT_FALSE(line().enabled) << "the target is gone";
    EXPECT_FALSE(tower().EndMarker);
}

TEST_F(ElectricTest, TheEmitterTurnsAQuarterTurnPastTheTarget) {
    tw.load(tesla_scene({{"Enemy(0)", {0, 0, 4}}}));
    tw.step();
    // The enemy lies straight along +z, a heading of 0, so the emitter's own turn is all that
    // remains.
    EXPECT_LT(angle_gap(tw.object("AllTowers/Tesla/Emitter").euler_angles().y, 90), 1e-3f);
}

TEST_F(ElectricTest, ABoltTenUnitsLongStretchesItsTextureAndJittersByAFiftieth) {
    ScriptedRandom scripted;
    tw.world->set_random(&scripted);
    // The range is raised to 12 because the default of 8 would leave an enemy at 10 without a
    // bolt.
    tw.load(tesla_scene({{"Enemy(0)", {0, 0, 10}}}, 12));
    ASSERT_TRUE(until_redraw());

    // the first redraw shifts by nothing: there was no jitter before it
    ASSERT_EQ(scripted.asked.size(), 1u + 3 * 3);
    EXPECT_EQ(scripted.asked[0], std::make_pair(0.0f, 0.0f));
    for (std::size_t n = 1; n < scripted.asked.size(); ++n) {
        EXPECT_FLOAT_EQ(scripted.asked[n].first, -0.2f);
        EXPECT_FLOAT_EQ(scripted.asked[n].second, 0.2f);
    }
    TextureTransform texture = line().texture_transform("_MainTex");
    // Ten units of length over 5 gives 2. The jitter of 10 / 50 = 0.2 uses the same length,
    // measured to the target itself and not to the raised end of the line, which is about 10.05
    // away.
    EXPECT_FLOAT_EQ(texture.scale.x, 2);
    EXPECT_FLOAT_EQ(texture.scale.y, 1);
    EXPECT_FLOAT_EQ(texture.offset.x, 0);
    EXPECT_FLOAT_EQ(texture.offset.y, 1);
    EXPECT_FLOAT_EQ(tower().randomness, 0.2f);

    // the ends sit on the emitter and 1 above the target; the inner points moved by the high end
    const vec3 a(0), e(0, 1, 10), jitter(0.2f);
    // The first inner point, for example, is a quarter of the way, (0, 0.25, 2.5), plus 0.2 on
    // each axis: (0.2, 0.45, 2.7).
    const vec3 expected[] = {a, a + (e - a) * 0.25f + jitter, (a + e) * 0.5f + jitter, a + (e - a) * 0.75f + jitter, e};
    ASSERT_EQ(line().points.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(line().points[i].x, expected[i].x, 1e-5f);
        EXPECT_NEAR(line().points[i].y, expected[i].y, 1e-5f);
        EXPECT_NEAR(line().points[i].z, expected[i].z, 1e-5f);
    }

    // the next redraw shifts within the jitter of this one
    scripted.asked.clear();
    // Only the texture shift is scripted here. The draws for the points fall back to the high end.
    scripted.next = {-0.2f};
    ASSERT_TRUE(until_redraw());
    EXPECT_FLOAT_EQ(scripted.asked.at(0).first, -0.2f);
    EXPECT_FLOAT_EQ(scripted.asked.at(0).second, 0.2f);
    EXPECT_FLOAT_EQ(line().texture_transform("_MainTex").offset.x, -0.2f);
    // The world outlives the local scripted source, so it gets its own one back before that source
    // goes.
    tw.world->set_random(&tw.random);
}

TEST_F(ElectricTest, WithRealRandomNumbersTheInnerPointsStayWithinTheJitter) {
    tw.load(tesla_scene({{"Enemy(0)", {0, 0, 10}}}, 12));
    const vec3 a(0), e(0, 1, 10);
    const vec3 straight[] = {a, a + (e - a) * 0.25f, (a + e) * 0.5f, a + (e - a) * 0.75f, e};
    for (int redraw = 0; redraw < 20; ++redraw) {
        ASSERT_TRUE(until_redraw());
        EXPECT_LE(std::fabs(line().texture_transform("_MainTex").offset.x), 0.2f + 1e-6f);
        for (std::size_t i = 0; i < 5; ++i) {
            // The two ends carry no jitter and may differ only by rounding, while inner points may
            // stray 0.2 on each axis.
            const float limit = (i == 0 || i == 4) ? 1e-6f : 0.2f + 1e-5f;
            EXPECT_LE(std::fabs(line().points[i].x - straight[i].x), limit) << i;
            EXPECT_LE(std::fabs(line().points[i].y - straight[i].y), limit) << i;
            EXPECT_LE(std::fabs(line().points[i].z - straight[i].z), limit) << i;
        }
    }
}

TEST_F(ElectricTest, WhilePausedTheBoltIsNotRedrawnAndTheTowerDoesNotFire) {
    // Set before loading, so that even the tower's first frame, in which it would normally shoot,
    // passes while paused.
    tw.world->time().set_speed(0);
    tw.load(tesla_scene({{"Enemy(0)", {0, 0, 4}}}));
    tw.step(60);
    EXPECT_FLOAT_EQ(health("Enemy(0)"), 1000);
    EXPECT_FLOAT_EQ(tower().timer, 0);
    // Scale 1 and points at zero are the untouched state, so one redraw during the pause would
    // show here.
    EXPECT_EQ(line().texture_transform("_MainTex").scale, vec2(1));
    for (const vec3& point : line().points) EXPECT_EQ(point, vec3(0));

    tw.world->time().set_speed(1);
    // The tower behaves as if just loaded: it shoots on resuming and the hit lands within this
    // tenth of a second.
    tw.run_seconds(0.1f);
    EXPECT_FLOAT_EQ(health("Enemy(0)"), 990);
    EXPECT_NE(line().points[4], vec3(0));
}

TEST_F(ElectricTest, TheSoundPlaysAtTheHitEvenWhenTheTargetHasGone) {
    // Declared outside the loop so that both worlds are gone before the folder is deleted.
    SoundFolder folder;
    for (bool target_goes : {false, true}) {
        SCOPED_TRACE(target_goes ? "the target goes" : "the target stays");
        TestWorld world(folder.root);
        add_types(world);
        world.load(tesla_scene({{"Enemy(0)", {0, 0, 3}}, {"Enemy(1)", {0, 0, 4}}}, 8, "zap"));
        world.step();
        EXPECT_EQ(world.audio.plays(), 0) << "silent at the shot";
        // Comes after the shot and before the hit is due, so the strike finds its target gone.
        if (target_goes) world.world->destroy(world.object("AllEnemies/Enemy(0)"));
        world.run_seconds(0.1f);
        EXPECT_EQ(world.audio.plays(), 1);
        if (!target_goes) {
            EXPECT_FLOAT_EQ(world.object("AllEnemies/Enemy(0)").get<EnemyHealth>()->Health(), 990);
        }
        // the other enemy takes nothing until the next choice and the whole pause
        EXPECT_FLOAT_EQ(world.object("AllEnemies/Enemy(1)").get<EnemyHealth>()->Health(), 1000);
        // About 1 s has passed since the shot. A second hit needs 0.05 + 1.05 + 0.05 = 1.15 s, so
        // the other enemy is still unhurt even if it is the target by now.
        world.run_seconds(0.9f);
        EXPECT_FLOAT_EQ(world.object("AllEnemies/Enemy(1)").get<EnemyHealth>()->Health(), 1000);
        EXPECT_FALSE(world.object("AllTowers/Tesla").get<Electric>()->timeStart);
    }
}

}  // namespace
}  // namespace sg::testing
