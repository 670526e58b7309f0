// The two presentation extras on the real battle: the next-wave line between waves and the ring
// around the selected tower. Neither changes a rule of the game.
#include <cmath>

#include "tests/e2e/RunGame.h"

namespace sg::e2e {
namespace {

class Presentation : public GameRun {};

TEST_F(Presentation, TheNextWaveLineTellsTheNextStartsCountAndHealthBetweenWaves) {
    ASSERT_EQ(run("--scene 1 --seconds 100",
                  "0.3 dump before.json\n0.5 press Canvas/StartBut\n3 dump during.json\n100 dump after.json\n"),
              0)
        << errors;
    EXPECT_EQ(dump("before.json").field("Canvas/NextWave", "Label", "text"), "Next: 2 enemies, 30 health");
    EXPECT_EQ(dump("during.json").field("Canvas/NextWave", "Label", "text"), "");
    EXPECT_EQ(dump("after.json").field("Canvas/NextWave", "Label", "text"), "Next: 3 enemies, 35 health");
}

TEST_F(Presentation, TheSelectedTowerHasARingAsFarAsItFires) {
    ASSERT_EQ(run("--scene 1 --seconds 2",
                  "0.2 dump none.json\n0.3 press Place/yol (184)\n0.6 press Canvas/ShopPanel/Range\n"
                  "0.9 press AllTowers/yol (184)\n1.2 dump ring.json\n"),
              0)
        << errors;
    EXPECT_EQ(dump("none.json").field("RangeRing", "LineStrip", "enabled"), false) << "no tower selected yet";
    Dump ring = dump("ring.json");
    EXPECT_EQ(ring.field("RangeRing", "LineStrip", "enabled"), true);
    const Json& points = ring.field("RangeRing", "LineStrip", "points");
    ASSERT_GE(points.size(), 4u);
    const Json* tower = ring.object("AllTowers/yol (184)");
    ASSERT_NE(tower, nullptr);
    const float range = ring.field("AllTowers/yol (184)", "KuleHit", "Range").get<float>();
    for (const Json& point : points) {
        const double dx = point[0].get<double>() - (*tower)["position"][0].get<double>();
        const double dz = point[2].get<double>() - (*tower)["position"][2].get<double>();
        EXPECT_NEAR(std::hypot(dx, dz), range, 1e-3);
    }
}

// Closing the panel puts the tower aside for the eye only: the ring goes with the panel and comes
// back with it, while Upgrade still acts on the tower tapped last and its caption still says what
// a press there does.
TEST_F(Presentation, TheRingGoesWithTheTowerPanelWhileUpgradeKeepsActingOnTheTowerTappedLast) {
    ASSERT_EQ(run("--scene 1 --seconds 3",
                  "0.3 press Place/yol (184)\n0.6 press Canvas/ShopPanel/Normal\n0.9 press AllTowers/yol (184)\n"
                  "1.2 press Canvas/TowerProperties/Close\n1.5 dump closed.json\n1.6 press Canvas/ShopPanel/Upgrade\n"
                  "1.9 dump upgraded.json\n2.2 press AllTowers/yol (184)\n2.5 dump again.json\n"),
              0)
        << errors;
    Dump closed = dump("closed.json");
    EXPECT_EQ(closed.field("RangeRing", "LineStrip", "enabled"), false) << "the panel is closed";
    EXPECT_EQ(closed.field("GameManager", "GameManager", "tempTowerName"), "yol (184)") << "the selection stays";
    EXPECT_EQ(closed.field("Canvas/ShopPanel/Upgrade/Text", "Label", "text"), "Upgrade 1000");
    Dump upgraded = dump("upgraded.json");
    EXPECT_EQ(upgraded.field("AllTowers/yol (184)", "HitPoint", "currentLevel"), 1) << "level 2, counted from 0";
    EXPECT_EQ(upgraded.field("Canvas/ShopPanel/Upgrade/Text", "Label", "text"), "Upgrade 2000");
    EXPECT_EQ(upgraded.field("RangeRing", "LineStrip", "enabled"), false);
    EXPECT_EQ(dump("again.json").field("RangeRing", "LineStrip", "enabled"), true) << "the panel is back";
}

}  // namespace
}  // namespace sg::e2e
