// The guided first battle on the real battle scene, played as a new player would: every step in
// turn until the upgrade ends it, the skip button, and a second battle that has no tutorial.
#include <gtest/gtest.h>

#include <string>

#include "battle/GameManager.h"
#include "economy/HitPoint.h"
#include "economy/Money.h"
#include "enemies/TowerHealth.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "tests/e2e/InProcessBattle.h"
#include "towers/TowerManager.h"
#include "tutorial/Tutorial.h"

namespace sg::e2e {
namespace {

// A new player's battle, with what these runs look at.
struct FirstBattle : InProcessBattle {
    explicit FirstBattle(const fs::path& save) : InProcessBattle(save, Player::new_one, 3) {}
    Tutorial* tutorial() {
        Object* manager = world().find("TutorialManager");
        return manager ? manager->get<Tutorial>() : nullptr;
    }
    int step() { return tutorial() ? tutorial()->index : -100; }
    std::string pop_ups_shown() {
        std::string out;
        for (int k = 0; k < 12; ++k)
            if (shown("Canvas/Tutorial/PopUp" + std::to_string(k))) out += std::to_string(k) + " ";
        return out;
    }
};

TEST(TutorialRun, ANewPlayerIsWalkedThroughEveryStepAndTheNextBattleHasNoTutorial) {
    SaveFolder folder("tutorial");
    {
        FirstBattle b(folder.save());
        ASSERT_NE(b.tutorial(), nullptr) << "a new player's first battle has the tutorial";
        EXPECT_EQ(b.step(), -1);
        EXPECT_TRUE(b.shown("Canvas/Tutorial/ArrowHolder/Arrow"));
        EXPECT_TRUE(b.shown("Canvas/Tutorial/Skip"));
        EXPECT_EQ(b.pop_ups_shown(), "");
        EXPECT_TRUE(b.shown("Canvas/Tutorial/PopUpStart")) << "before the first step, its own pop-up asks for the spot";

        std::string order;
        auto note = [&] { order += std::to_string(b.step()) + " "; };
        b.tap("Place/yol (184)");
        note();
        EXPECT_EQ(b.pop_ups_shown(), "0 ");
        EXPECT_FALSE(b.shown("Canvas/Tutorial/PopUpStart"));
        b.tap("Canvas/ShopPanel/Normal");
        note();
        b.tap("Canvas/StartBut");  // the tutorial's own wave
        note();
        b.tap("Canvas/ShopPanel/RawImage (5)");  // thunder: its button rests over its cooldown
        note();
        b.tap("Canvas/CamBut");
        note();
        b.tap("Canvas/CamBut");  // on through the free-look camera and the showcase, back to the battle's own
        b.tap("Canvas/CamBut");
        b.tap("Canvas/CamBut");
        b.tap("TutorialManager/slow");
        note();
        b.tap("TutorialManager/slow (1)");
        note();
        b.tap("Canvas/SpeedBut");
        b.tap("Canvas/SpeedBut");
        EXPECT_FLOAT_EQ(b.world().time().speed(), 3);
        auto* home = b.world().find("Finish")->get<TowerHealth>();
        for (int i = 0; i < 120 * 60 && home->towerHealth > 90; ++i) b.engine->frame();
        ASSERT_LE(home->towerHealth, 90) << "an enemy of the tutorial's wave reaches the home tower";
        b.run_seconds(0.2f);
        note();
        b.tap("Canvas/TowerHealth/HealUp (1)");  // no ad network here: the sponsor card stands in
        b.run_seconds(3);
        b.tap("SponsorCard/Backdrop/Skip");
        EXPECT_EQ(home->towerHealth, 100) << "and the heal is paid";
        note();
        b.tap("Canvas/CraftBut");
        note();
        b.tap("Canvas/Slot/Slot0/ad(Clone)");
        b.tap("Canvas/Slot/Slot1/critical(Clone)");
        b.tap("Canvas/ItemCraft/CraftButton");  // during the tutorial this recipe always succeeds
        EXPECT_TRUE(b.shown("Canvas/Slot/Slot0/ad+crit(Clone)"));
        note();
        b.tap("Canvas/ItemCraft/Close");
        note();
        b.tap("AllTowers/yol (184)");
        b.tap("Canvas/Slot/Slot0/ad+crit(Clone)");
        note();
        EXPECT_EQ(b.world().find("AllTowers/yol (184)")->get<TowerManager>()->Item0, "ad+crit");
        b.tap("Canvas/ShopPanel/Upgrade");
        EXPECT_EQ(order, "0 1 2 3 4 5 10 6 7 8 7 9 11 ");

        EXPECT_EQ(b.world().find("AllTowers/yol (184)")->get<HitPoint>()->currentLevel, HitPoint::Level2);
        EXPECT_EQ(b.world().store().get_int("Tutorial", 0), 1);
        EXPECT_EQ(b.world().store().get_string("Item0yol (184)", ""), "ad+crit");
        EXPECT_EQ(b.tutorial(), nullptr) << "the tutorial is over";
        EXPECT_EQ(b.pop_ups_shown(), "") << "and its pop-ups are gone with it";
        EXPECT_FALSE(b.shown("Canvas/Tutorial/PopUpStart"));
        EXPECT_FALSE(b.shown("Canvas/Tutorial/ArrowHolder/Arrow"));
        EXPECT_FALSE(b.shown("Canvas/Tutorial/Skip"));
        // the tutorial's heal button went with it; the regular one is there for the rest of the battle
        EXPECT_EQ(b.world().find_any("Canvas/TowerHealth/HealUp (1)"), nullptr);
        ASSERT_LE(home->towerHealth, 90);
        ASSERT_TRUE(b.shown("Canvas/TowerHealth/HealUp"));
        EXPECT_TRUE(b.world().find("Canvas/TowerHealth/HealUp")->get<Button>()->interactable);
    }
    FirstBattle again(folder.save());
    EXPECT_EQ(again.tutorial(), nullptr) << "never again";
    EXPECT_EQ(again.world().find_any("TutorialManager")->active_self(), false);
}

TEST(TutorialRun, SkippingPutsTheBattleWhereTheTutorialWouldHaveLeftIt) {
    SaveFolder folder("tutorial-skip");
    FirstBattle b(folder.save());
    b.tap("Place/yol (184)");  // a free spot chosen and not bought: the skip must still build
    b.tap("Canvas/Tutorial/Skip");
    Object* tower = b.world().find("AllTowers/yol (184)");
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->tag(), "Multi") << "the two-barrel tower, free of charge";
    EXPECT_EQ(tower->get<TowerManager>()->Item0, "ad+crit");
    EXPECT_EQ(tower->get<HitPoint>()->currentLevel, HitPoint::Level2);
    EXPECT_EQ(b.world().find("GameManager/MoneyManager")->get<Money>()->money, 400);
    Store& store = b.world().store();
    EXPECT_EQ(store.get_int("Tutorial", 0), 1);
    EXPECT_EQ(store.get_int("availableyol (184)", 0), 1);
    EXPECT_EQ(store.get_int("Levelyol (184)", 0), 2);
    EXPECT_EQ(store.get_string("Item0yol (184)", ""), "ad+crit");
    EXPECT_EQ(store.get_int("TowerHealth", 0), 100);
    EXPECT_EQ(b.tutorial(), nullptr);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(b.world().find("Canvas/Slot/Slot" + std::to_string(i))->child_count(), 0u);

    // the spot is built as after a buy: its pad opens no shop, so a second buy there is refused
    Money& wallet = *b.world().find("GameManager/MoneyManager")->get<Money>();
    wallet.money = 10000;
    b.tap("Place/yol (184)");
    b.tap("Canvas/ShopPanel/Tesla");
    EXPECT_EQ(wallet.money, 10000);
    int towers_there = 0;
    Object* all = b.world().find("AllTowers");
    for (std::size_t i = 0; i < all->child_count(); ++i) towers_there += all->child(i)->name() == "yol (184)";
    EXPECT_EQ(towers_there, 1);
    EXPECT_EQ(store.get_int("TowerTypeyol (184)", -1), 2) << "the next battle rebuilds the two-barrel tower";
}

// Left after its tower was bought and another spot was built too: the battle loaded again builds
// the other spot last, so the spot chosen is not ours, and pressing our built spot chooses nothing.
// The tutorial goes on from the wave's start.
TEST(TutorialRun, ATutorialLeftAfterItsTowerWasBuiltGoesOnWhenTheBattleIsLoadedAgain) {
    SaveFolder folder("tutorial-again");
    {
        FirstBattle b(folder.save());
        b.tap("Place/yol (184)");
        b.tap("Canvas/ShopPanel/Normal");
        ASSERT_EQ(b.step(), 1);
        b.tap("Place/yol (172)");  // rebuilt after ours when the battle loads
        b.tap("Canvas/ShopPanel/Normal");
        ASSERT_NE(b.world().find("AllTowers/yol (172)"), nullptr);
    }
    FirstBattle again(folder.save());
    ASSERT_NE(again.tutorial(), nullptr) << "not done yet";
    again.run_seconds(0.1f);
    EXPECT_EQ(again.step(), 1) << "on to the wave's start";
    EXPECT_EQ(again.pop_ups_shown(), "1 ");
    again.tap("Canvas/StartBut");
    EXPECT_EQ(again.step(), 2);
}

}  // namespace
}  // namespace sg::e2e
