// The enemy health bar: its length against the current wave's full health.
#include "enemies/HealthBar.h"

#include <gtest/gtest.h>

#include "battle/EnemyNumber.h"
#include "battle/GameManager.h"
#include "enemies/EnemyHealth.h"
#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

// The bar sits two levels inside the enemy, which itself rides inside an outer object that also
// has a health (a boss's escort, say): the bar must measure the nearest one.
constexpr const char* kScene = R"js({"objects": [
    {"name": "GameManager", "components": [{"GameManager": {}}], "children": [
        {"name": "EnemyScript", "components": [{"EnemyNumber": {"healthScore": 30}}]}
    ]},
    {"name": "AllEnemies", "children": [
        {"name": "Carrier", "components": [{"EnemyHealth": {"LevelOneEnemyHealth": 500}}], "children": [
            {"name": "Enemy(0)", "components": [{"EnemyHealth": {"LevelOneEnemyHealth": 30}}], "children": [
                {"name": "Bar", "children": [
                    {"name": "Fill", "scale": [0.3, 2, 77], "components": [{"HealthBar": {}}]}
                ]}
            ]}
        ]}
    ]}
]})js";

struct HealthBarTest : ::testing::Test {
    HealthBarTest() {
        tw.registry.add<GameManager>();
        tw.registry.add<EnemyNumber>();
        tw.registry.add<EnemyHealth>();
        tw.registry.add<HealthBar>();
        tw.load(kScene);
        tw.step();
    }
    EnemyHealth& enemy() { return *tw.object("AllEnemies/Carrier/Enemy(0)").get<EnemyHealth>(); }
    EnemyNumber& spawner() { return *tw.object("GameManager/EnemyScript").get<EnemyNumber>(); }
    Object& fill() { return tw.object("AllEnemies/Carrier/Enemy(0)/Bar/Fill"); }

    TestWorld tw;
};

TEST_F(HealthBarTest, MeasuresTheNearestEnemysHealthAgainstTheWavesFullHealth) {
    struct Case {
        float health;
        int full;  // the spawner's healthScore at that moment
        float length;
    };
    const Case cases[] = {
        {30, 30, 77},      // full health: the template's length stays
        {15, 30, 50},
        {3, 30, 10},
        {30, 70, 30 * 100.0f / 70},  // alive from an earlier wave, measured against the new one
        {70, 70, 77},                // full health of the new wave: left as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.health << " of " << c.full);
        fill().set_local_scale(vec3(0.3f, 2, 77));
        enemy().Health(c.health);
        spawner().healthScore = c.full;
        tw.step();
        EXPECT_FLOAT_EQ(fill().local_scale().z, c.length);
        EXPECT_FLOAT_EQ(fill().local_scale().x, 0.3f);
        EXPECT_FLOAT_EQ(fill().local_scale().y, 2);
    }
    EXPECT_EQ(fill().get<HealthBar>()->enemyHealth.get(), &enemy());
}

TEST_F(HealthBarTest, AWaveWithoutFullHealthLeavesTheBarAlone) {
    enemy().Health(12);
    spawner().healthScore = 0;
    tw.step();
    EXPECT_FLOAT_EQ(fill().local_scale().z, 77);
}

}  // namespace
}  // namespace sg::testing
