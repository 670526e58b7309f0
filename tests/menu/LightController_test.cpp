// The enemy-following light: level from its first frame, over the first living enemy of the chain
// 0 to 24 at its own height, still when enemy 0 or a link before the first living one is missing,
// parked once all 25 are dying.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "enemies/EnemyHealth.h"
#include "menu/LightController.h"
#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

constexpr vec3 kLightStart(4, 7, -2);

vec3 enemy_position(int k) { return vec3(float(k + 1), 0.5f, float(10 + k)); }

// chain: one letter per enemy index, 'A' alive, 'D' dying (its death flag set), 'X' an object of
// that name without health, '-' none. The enemies come before the light, as a wave's enemies do
// once the scene has run for a while, so their own calls of a frame run first.
struct LightWorld {
    explicit LightWorld(const std::string& chain) {
        tw.registry.add<EnemyHealth>();
        tw.registry.add<LightController>();
        std::string enemies;
        for (std::size_t k = 0; k < chain.size(); ++k) {
            if (chain[k] == '-') continue;
            const vec3 p = enemy_position(int(k));
            std::string health = chain[k] == 'X' ? "" :
                                 R"js({"EnemyHealth": {"LevelOneEnemyHealth": 50, "vefat": )js" +
                                     std::string(chain[k] == 'D' ? "true" : "false") + "}}";
            enemies += std::string(enemies.empty() ? "" : ",") + R"js({"name": "Enemy()js" + std::to_string(k) +
                       R"js()", "position": [)js" + std::to_string(p.x) + "," + std::to_string(p.y) + "," +
                       std::to_string(p.z) + R"js(], "components": [)js" + health + "]}";
        }
        tw.load(R"js({"objects": [
            {"name": "AllEnemies", "children": [)js" +
                enemies + R"js(]},
            {"name": "Light", "position": [4, 7, -2], "rotation": [30, 45, 10],
             "components": [{"Light": {"range": 8}}, {"LightController": {}}]}
        ]})js");
    }
    Object& light() { return tw.object("Light"); }
    Object& enemy(int k) { return tw.object("AllEnemies/Enemy(" + std::to_string(k) + ")"); }
    TestWorld tw;
};

void expect_at(const Object& object, vec3 expected) {
    const vec3 p = object.position();
    EXPECT_NEAR(p.x, expected.x, 1e-4f);
    EXPECT_NEAR(p.y, expected.y, 1e-4f);
    EXPECT_NEAR(p.z, expected.z, 1e-4f);
}

TEST(LightController, FollowsEnemyZeroEveryFrameKeepingItsOwnHeightAndStandsLevel) {
    LightWorld w("AA");
    w.tw.step();
    expect_at(w.light(), vec3(1, 7, 10));
    EXPECT_NEAR(std::abs(glm::dot(w.light().rotation(), quat(1, 0, 0, 0))), 1, 1e-6f);

    const vec3 path[] = {{2, 0.5f, 11}, {2.5f, 3, 14}, {-6, 0, 20}};
    for (vec3 p : path) {
        w.enemy(0).set_position(p);
        w.tw.step();
        expect_at(w.light(), vec3(p.x, 7, p.z));
    }
    w.light().set_position(vec3(0, 2, 0));
    w.tw.step();
    expect_at(w.light(), vec3(-6, 2, 20));
}

TEST(LightController, WalksTheChainToTheFirstLivingEnemyOrStaysOrParks) {
    const std::string dying(25, 'D');
    const vec3 parked(1.5f, 0.5f, 100);
    struct Case {
        const char* label;
        std::string chain;
        vec3 expected;
    };
    const Case cases[] = {
        {"no wave", "", kLightStart},
        {"no enemy 0, enemy 1 alive", "-A", kLightStart},
        {"enemy 0 dying", "DA", vec3(enemy_position(1).x, 7, enemy_position(1).z)},
        {"a gap before the first living one", "D-A", kLightStart},
        {"an enemy without health before the first living one", "DXA", kLightStart},
        {"enemy 0 without health", "XA", kLightStart},
        {"only enemy 24 alive", dying.substr(0, 24) + "A", vec3(enemy_position(24).x, 7, enemy_position(24).z)},
        {"enemy 24 missing", dying.substr(0, 24), kLightStart},
        {"all 25 dying", dying, parked},
        {"all 25 dying, enemy 25 alive", dying + "A", parked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LightWorld w(c.chain);
        w.tw.step();
        expect_at(w.light(), c.expected);
    }
}

TEST(LightController, WhenEnemyZeroDiesItMovesOnForThatFrameThenStaysPut) {
    LightWorld w("AA");
    w.tw.step();
    w.enemy(0).get<EnemyHealth>()->LevelOneEnemyHealth = 0;
    w.tw.step();
    const vec3 next = enemy_position(1);
    expect_at(w.light(), vec3(next.x, 7, next.z));
    ASSERT_EQ(w.tw.world->find("Enemy(0)"), nullptr) << "removed at the end of its dying frame";

    w.enemy(1).set_position(vec3(8, 0, 8));
    w.tw.step(10);
    expect_at(w.light(), vec3(next.x, 7, next.z));
}

}  // namespace
}  // namespace sg::testing
