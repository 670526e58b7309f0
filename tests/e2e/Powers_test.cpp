// Thunder on the real battle through the headless runner: bought for 400 gold during the first
// wave, it hits both enemies five times, rains its copies, which end where they land, and its
// button comes back after its cooldown.
#include "tests/e2e/RunGame.h"

namespace sg::e2e {
namespace {

class PowersInBattle : public GameRun {};

TEST_F(PowersInBattle, ThunderBoughtDuringAWaveHitsItsEnemiesAndItsButtonComesBackAfterItsCooldown) {
    const std::string script =
        "0.2 press Canvas/StartBut\n"
        "1.0 press Canvas/ShopPanel/RawImage (5)\n"
        "1.5 press Canvas/ShopPanel/RawImage (5)\n"  // locked: nothing more is bought
        "6.5 dump hit.json\n"
        "15.5 dump cooling.json\n"
        "16.5 dump ready.json\n";
    ASSERT_EQ(run("--scene 1 --seconds 16.6", script), 0) << errors;

    Dump hit = dump("hit.json");
    EXPECT_EQ(hit.field("GameManager/MoneyManager", "Money", "money"), 3100);
    EXPECT_EQ(hit.field("Canvas/ShopPanel/Balance", "Label", "text"), "3100");
    for (const char* enemy : {"AllEnemies/Enemy(0)", "AllEnemies/Enemy(1)"})
        EXPECT_EQ(hit.field(enemy, "EnemyHealth", "LevelOneEnemyHealth"), 30 - 5 * 2) << enemy << ": five pulses of 2";
    EXPECT_EQ(hit.field("Canvas/ShopPanel/RawImage (5)", "Button", "interactable"), false);

    int falling = 0;
    for (const Json& o : hit.json["objects"])
        if (o["path"] == "Thunder(Clone)") ++falling;
    EXPECT_GT(falling, 0) << "copies still falling at 6.5 s";
    EXPECT_LT(falling, 55) << "the ones that landed are gone";

    Dump cooling = dump("cooling.json");
    EXPECT_EQ(cooling.field("Canvas/ShopPanel/RawImage (5)", "Button", "interactable"), false) << "14.5 s after buying";
    Dump ready = dump("ready.json");
    EXPECT_EQ(ready.field("Canvas/ShopPanel/RawImage (5)", "Button", "interactable"), true) << "15.5 s after buying";
    EXPECT_NEAR(ready.field("Canvas/ShopPanel/RawImage (5)", "Image", "fill_amount").get<double>(), 0, 1e-4);
}

}  // namespace
}  // namespace sg::e2e
