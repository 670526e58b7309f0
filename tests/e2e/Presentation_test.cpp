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

}  // namespace
}  // namespace sg::e2e
