// Building and fighting through the headless runner: a bought two-barrel tower kills the first wave,
// its coins pay, and a battle stopped mid-wave comes back with its towers, their levels and the
// balance they left.
#include "tests/e2e/RunGame.h"

namespace sg::e2e {
namespace {

using Value = std::variant<int, std::string>;

class Towers : public GameRun {};

TEST_F(Towers, ABoughtTowerKillsTheFirstWaveItsCoinsPayAndAStoppedBattleComesBackWithIt) {
    const std::string script =
        "0.3 press Place/yol (184)\n"
        "0.6 press Canvas/ShopPanel/Multi\n"
        "0.9 dump bought.json\n"
        "1.0 press Canvas/StartBut\n"
        "80 dump between.json\n"
        "81 press Canvas/StartBut\n"            // wave 2
        "82 press AllTowers/yol (184)\n"
        "82.5 press Canvas/ShopPanel/Upgrade\n"  // paid during the wave: the level is stored at once
        "82.7 press Place/yol (171)\n"
        "82.8 press Canvas/ShopPanel/Normal\n"   // and so is a tower bought then
        "83 dump during.json\n";
    ASSERT_EQ(run("--scene 1 --seconds 84", script), 0) << errors;  // the run stops mid-wave

    Dump bought = dump("bought.json");
    EXPECT_EQ(bought.field("GameManager/MoneyManager", "Money", "money"), 2600);
    EXPECT_EQ(bought.field("Canvas/ShopPanel/Balance", "Label", "text"), "2600");
    const Json* tower = bought.object("AllTowers/yol (184)");
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ((*tower)["tag"], "Multi");

    Dump between = dump("between.json");
    EXPECT_TRUE(between.shown("Canvas/StartBut"));
    EXPECT_EQ(between.field("Finish", "TowerHealth", "towerHealth"), 100) << "both enemies died before the home tower";
    EXPECT_EQ(between.field("GameManager/MoneyManager", "Money", "money"), 2700) << "two coins of 50";
    EXPECT_EQ(between.field("Canvas/ShopPanel/Balance", "Label", "text"), "2700");

    Dump during = dump("during.json");
    EXPECT_EQ(during.field("GameManager/MoneyManager", "Money", "money"), 200)
        << "the upgrade to level 2 costs 2000, the normal tower 500";

    // the balance is stored with each purchase: the gold the tower and the level cost is not given back
    auto saved = save();
    EXPECT_EQ(saved["Money"], Value(200));
    EXPECT_EQ(saved["availableyol (171)"], Value(1));
    EXPECT_EQ(saved["TowerTypeyol (171)"], Value(0));
    EXPECT_EQ(saved["availableyol (184)"], Value(1));
    EXPECT_EQ(saved["TowerTypeyol (184)"], Value(2));
    EXPECT_EQ(saved["Levelyol (184)"], Value(2));
    EXPECT_EQ(saved["WaweNumber"], Value(2));

    ASSERT_EQ(run("--scene 1 --frames 3 --dump again.json"), 0) << errors;
    Dump again = dump("again.json");
    const Json* rebuilt = again.object("AllTowers/yol (184)");
    ASSERT_NE(rebuilt, nullptr) << "rebuilt on its spot";
    EXPECT_EQ((*rebuilt)["tag"], "Multi");
    const Json* spot = again.object("Place/yol (184)");
    ASSERT_NE(spot, nullptr);
    EXPECT_NEAR((*rebuilt)["position"][0].get<double>(), (*spot)["position"][0].get<double>(), 1e-4);
    EXPECT_NEAR((*rebuilt)["position"][1].get<double>(), 0.4 - 0.17, 1e-4) << "the two-barrel tower sits 0.17 lower";
    EXPECT_EQ(again.field("AllTowers/yol (184)", "HitPoint", "currentLevel"), 1) << "Level2";
    EXPECT_NE(again.object("AllTowers/yol (171)"), nullptr);
    EXPECT_EQ(again.field("GameManager/MoneyManager", "Money", "money"), 200);
}

}  // namespace
}  // namespace sg::e2e
