// The three special powers: what lets each fire, the rain of 100 copies, the five pulses on every
// enemy of the wave, the cooldown on the button, and what a new wave and a second power change.
#include "powers/EffectsInstantiator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/EnemyNumber.h"
#include "economy/Money.h"
#include "enemies/EnemyHealth.h"
#include "platform/physics.h"
#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

// Builds a small scene as JSON text, fires the powers by calling EffectsInstantiator directly,
// steps the world and reads back health, gold, button state and fallen copies. PowersWorld holds
// the scene and the accessors; the Powers fixture inherits one, and tests that compare several
// cases build further ones so that no rain, pulse or cooldown carries over. The flame ball and the
// rock must be armed before the call that fires them, while thunder is paid for out of the wallet.
// What a power does at once can be checked without stepping; the rest needs frames, counted in
// units of this constant.
constexpr float kFrame = 1.0f / 60.0f;

std::string power_button(const char* name) {
    return R"js({"name": ")js" + std::string(name) + R"js(", "components": [{"ScreenRect": {}}, {"Image": {"fill_method": "radial", "fill_amount": 0}},
        {"Button": {}}]})js";
}

// Three enemies of the running wave, the wallet, the powers' buttons and their effect templates
// (kept hidden, as templates are: only their copies fall).
std::string powers_scene() {
    std::string enemies;
    // The raw strings carry the js delimiter because the enemy's name puts a bracket right before
    // a quote, which would end a plain R"( )" literal. The index goes between the two pieces,
    // giving Enemy(0), Enemy(1) and Enemy(2), and the comma comes only from the second entry on.
    for (int i = 0; i < 3; ++i)
        enemies += std::string(i ? "," : "") + R"js({"name": "Enemy()js" + std::to_string(i) +
                   R"js()", "components": [{"EnemyHealth": {"LevelOneEnemyHealth": 1000}}]})js";
    return R"js({"objects": [
        {"name": "Templates", "active": false, "children": [
            {"name": "Flame", "rotation": [0, 90, 0], "components": [{"Body": {"use_gravity": false}}]},
            {"name": "Stone", "components": [{"Body": {"use_gravity": false}}]},
            {"name": "Bolt"}]},
        {"name": "AllEnemies", "children": [)js" +
           enemies + R"js(]},
        {"name": "Canvas", "components": [{"Canvas": {}}], "children": [)js" +
           power_button("Fire") + "," + power_button("Stone") + "," + power_button("Thunder") + R"js(]},
        {"name": "GameManager", "components": [{"EffectsInstantiator": {
            "flameBall": {"object": "Templates/Flame"}, "rock": {"object": "Templates/Stone"}, "thunder": {"object": "Templates/Bolt"},
            "fireImage": {"object": "Canvas/Fire"}, "stoneImage": {"object": "Canvas/Stone"},
            "thunderImage": {"object": "Canvas/Thunder"}}}], "children": [
            {"name": "EnemyScript", "components": [{"EnemyNumber": {"enemNum": 3}}]},
            {"name": "MoneyManager", "components": [{"Money": {}}]}]}
    ]})js";
}

// Kept apart from the gtest fixture so that a test can create as many independent worlds as it has
// cases.
struct PowersWorld {
    PowersWorld() {
        tw.registry.add<EffectsInstantiator>();
        tw.registry.add<EnemyNumber>();
        tw.registry.add<EnemyHealth>();
        tw.registry.add<Money>();
        tw.load(powers_scene());
        tw.step();
        // Set after the first step, or the spawner's own first frame would overwrite it. The tests
        // on tempWaveNum expect this 4.
        spawner().waweNum = 4;  // the spawner read a fresh save's wave 1 on its first frame
    }
    EffectsInstantiator& powers() { return *tw.object("GameManager").get<EffectsInstantiator>(); }
    EnemyNumber& spawner() { return *tw.object("GameManager/EnemyScript").get<EnemyNumber>(); }
    // Returned by reference so that a test can set the wallet. Tests that call Electric() without
    // doing so rely on the starting gold being at least 400.
    int& gold() { return tw.object("GameManager/MoneyManager").get<Money>()->money; }
    float health(int enemy) {
        return tw.object("AllEnemies/Enemy(" + std::to_string(enemy) + ")").get<EnemyHealth>()->Health();
    }
    Button& button(const char* name) { return *tw.object(std::string("Canvas/") + name).get<Button>(); }
    float fill(const char* name) { return tw.object(std::string("Canvas/") + name).get<Image>()->fill_amount; }
    // The copies fallen so far: copies of a template carry its name and "(Clone)".
    int copies(const char* template_name) {
        // Looks at the world's roots only, so a copy placed under a parent would not be counted.
        int count = 0;
        for (const Object* root : tw.world->roots())
            if (root->name() == std::string(template_name) + "(Clone)") ++count;
        return count;
    }
    // Just after the given time since the power fired: pulses land at whole seconds.
    void run_until(float seconds) { tw.step(static_cast<int>(seconds / kFrame + 0.5f) + 1); }

    TestWorld tw;
};

struct Powers : ::testing::Test, PowersWorld {};

TEST_F(Powers, ThunderIsBoughtForFourHundredGoldAndOnlyThen) {
    struct Case {
        int gold;
        bool fires;
        int left;
    };
    // The price itself is enough (400 leaves 0), one coin less is refused and nothing is taken,
    // and a fuller wallet loses just the price (1000 leaves 600).
    for (const Case c : {Case{400, true, 0}, Case{399, false, 399}, Case{1000, true, 600}}) {
        PowersWorld w;
        w.gold() = c.gold;
        w.powers().Electric();
        EXPECT_EQ(w.gold(), c.left) << c.gold;
        EXPECT_EQ(!w.button("Thunder").interactable, c.fires) << c.gold << ": the button locks only when it fires";
        EXPECT_FLOAT_EQ(w.fill("Thunder"), c.fires ? 1.0f : 0.0f) << c.gold;
        EXPECT_EQ(w.copies("Bolt"), c.fires ? 1 : 0) << "the first copy falls at once";
        EXPECT_EQ(w.health(0), c.fires ? 998.0f : 1000.0f) << "the first pulse lands at once";
        EXPECT_EQ(w.powers().tempWaveNum, 4) << "the wave number is read whether it fires or not";
    }
}

TEST_F(Powers, EachPowerDealsFivePulsesASecondApartToEveryEnemyOfTheWave) {
    struct Case {
        const char* power;
        float total;
    };
    for (const Case c : {Case{"flame", 50}, Case{"rock", 15}, Case{"thunder", 10}}) {
        PowersWorld w;
        const std::string power = c.power;
        if (power == "flame") {
            w.powers().Flametrue();
            w.powers().Flame();
        } else if (power == "rock") {
            w.powers().Stonetrue();
            w.powers().Rock();
        } else {
            w.powers().Electric();
        }
        // For the flame ball 50 / 5 is 10 a pulse, so four pulses leave 960 and five leave 950;
        // the rock goes by 3 to 988 and 985, thunder by 2 to 992 and 990.
        const float pulse = c.total / 5;
        w.run_until(3.5f);
        EXPECT_FLOAT_EQ(w.health(1), 1000 - 4 * pulse) << power << ": pulses at 0, 1, 2 and 3 s";
        // Runs on to about 13.5 s, far beyond the fifth pulse at 4 s, so a sixth would show up as
        // missing health.
        w.run_until(10);
        for (int enemy = 0; enemy < 3; ++enemy) EXPECT_FLOAT_EQ(w.health(enemy), 1000 - c.total) << power << " " << enemy;
    }
}

// No frame is stepped here, so health can change only through the pulse that lands inside the call
// itself.
TEST_F(Powers, TheFlameBallAndTheRockFireOnlyOnceArmedAndDisarmWhenTheyDo) {
    powers().Flame();
    powers().Rock();
    EXPECT_FLOAT_EQ(health(0), 1000);
    EXPECT_TRUE(button("Fire").interactable);
    EXPECT_EQ(powers().tempWaveNum, 4);

    powers().Flametrue();
    powers().Flame();
    EXPECT_FALSE(powers().flame);
    EXPECT_FLOAT_EQ(health(0), 990);
    powers().Flame();  // a second payout without arming again
    EXPECT_FLOAT_EQ(health(0), 990);
    EXPECT_TRUE(button("Stone").interactable) << "each power has its own button";
}

TEST_F(Powers, TheRainDropsAHundredCopiesOverTheBattlefieldInTenSeconds) {
    powers().Flametrue();
    powers().Flame();
    // Remembers the copies already met, so each is checked once, when first seen, and still counts
    // in the total whatever becomes of it later.
    std::vector<ObjectRef> seen;
    // Eleven seconds, one more than the rain lasts, so copies beyond the hundredth would be
    // caught. The roots are searched before the step because the first copy already exists when
    // Flame() returns.
    for (int frame = 0; frame < 11 * 60; ++frame) {
        for (Object* root : tw.world->roots())
            if (root->name() == "Flame(Clone)" && std::find(seen.begin(), seen.end(), root) == seen.end()) {
                const vec3 at = root->position();
                EXPECT_FLOAT_EQ(at.y, 10);
                EXPECT_TRUE(at.x >= -5 && at.x <= 24 && at.x == std::floor(at.x)) << at.x;
                EXPECT_TRUE(at.z >= 100 && at.z <= 124 && at.z == std::floor(at.z)) << at.z;
                EXPECT_NEAR(root->euler_angles().y, 90, 1e-3f) << "copies keep the template's turn";
                const Body& body = *root->get<Body>();
                EXPECT_TRUE(body.pending_force.y <= -1 && body.pending_force.y >= -9) << "one push down, of 1 to 9";
                seen.emplace_back(root);
            }
        tw.step();
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST_F(Powers, TheButtonIsLockedForTheCooldownWhileItsFillDrainsAndAPauseHoldsBoth) {
    powers().Electric();
    run_until(7);
    EXPECT_FALSE(button("Thunder").interactable);
    // One frame of drain is 1 / 900, about 0.0011, which is more than the tolerance: after the 421
    // frames of run_until(7) the fill must show 7 s, not a frame more.
    EXPECT_NEAR(fill("Thunder"), 1 - 7.0f / 15, 1e-4f);

    // Ten seconds of frames at speed 0 would carry the cooldown past its 15 s if it ran on real
    // time or on a frame count.
    tw.world->time().set_speed(0);
    tw.step(10 * 60);
    EXPECT_FALSE(button("Thunder").interactable) << "paused";
    EXPECT_NEAR(fill("Thunder"), 1 - 7.0f / 15, 1e-4f) << "paused";
    tw.world->time().set_speed(1);

    // 474 frames bring the game time to 7 + 7.9 = 14.9 s; the 12 after them add 0.2 s and cross
    // the end at 15.
    tw.step(static_cast<int>(7.9f * 60));  // just before 15 s of game time
    EXPECT_FALSE(button("Thunder").interactable);
    tw.step(12);  // past 15 s
    EXPECT_TRUE(button("Thunder").interactable) << "ready exactly at the end of its cooldown";
    EXPECT_NEAR(fill("Thunder"), 0, 1e-4f);
    // Two more seconds show that the fill stops at 0 instead of running below it, and that the
    // button stays unlocked.
    tw.step(2 * 60);
    EXPECT_TRUE(button("Thunder").interactable);
    EXPECT_FLOAT_EQ(fill("Thunder"), 0);
}

TEST_F(Powers, ANewWaveStopsTheRainAndThePulsesButNotTheCooldown) {
    powers().Flametrue();
    powers().Flame();
    run_until(2.5f);
    const float after_three = health(0);
    EXPECT_FLOAT_EQ(after_three, 970);
    const int fallen = copies("Flame");

    spawner().waweNum = 5;  // the player starts the next wave
    tw.step();
    run_until(8);
    EXPECT_FLOAT_EQ(health(0), after_three) << "no more pulses";
    // The margin of one allows for a copy that falls before the rain notices the new wave.
    EXPECT_LE(copies("Flame"), fallen + 1) << "no more copies";
    EXPECT_FALSE(button("Fire").interactable) << "the cooldown runs on";
    // About 10.5 s have gone by since the flame ball fired, which on a 60 s cooldown leaves a fill
    // near 0.825; the bound of 0.85 leaves some slack.
    EXPECT_LT(fill("Fire"), 1 - 9.0f / 60);
}

TEST_F(Powers, ASecondPowerTakesOverTheFirstOnesRainAndPulses) {
    powers().Flametrue();
    powers().Flame();  // pulses of 10 at 0 and 1 s
    run_until(1.5f);
    EXPECT_FLOAT_EQ(health(0), 980);
    // The first pulse of 2 lands within this call, taking 980 to 978. The flame ball's three
    // remaining pulses then deal 2 instead of 10, so a pulse's damage is settled when it lands,
    // not when its power was fired.
    powers().Electric();  // at 1.5 s: from now on both sets deal 2 and rain thunder
    const float before = health(0);
    EXPECT_FLOAT_EQ(before, 978);
    run_until(6);
    // the flame ball's pulses at 2, 3 and 4 s and thunder's at 2.5, 3.5, 4.5 and 5.5 s, all of 2
    EXPECT_FLOAT_EQ(health(0), before - 7 * 2);
    EXPECT_FALSE(button("Fire").interactable) << "the flame ball's own cooldown is unaffected";
    EXPECT_GT(copies("Bolt"), 40) << "both rains fall as thunder";
}

TEST_F(Powers, PulsesSkipEnemiesThatAreGoneAndAPowerWithNoWaveStillRains) {
    tw.world->destroy(tw.object("AllEnemies/Enemy(1)"));
    // The step lets the removal take effect before the power looks its enemies up by name.
    tw.step();
    powers().Electric();
    EXPECT_FLOAT_EQ(health(0), 998);
    EXPECT_FALSE(powers().enemy[1]) << "the lookup found nothing";
    EXPECT_FLOAT_EQ(health(2), 998);

    PowersWorld quiet;
    // The three enemy objects are still in the scene; it is the spawner's count that decides how
    // many are hit, so Enemy(0) keeps its 1000.
    quiet.spawner().enemNum = 0;  // between waves before the first one
    quiet.powers().Electric();
    quiet.run_until(10.5f);
    EXPECT_EQ(quiet.copies("Bolt"), 100);
    EXPECT_FLOAT_EQ(quiet.health(0), 1000);
}

}  // namespace
}  // namespace sg::testing
