// Items on the real battle scene, as a player uses them: dropped items picked up into the bar, two
// of them crafted in the panel, the result equipped onto the tower pressed last, and the bar and the
// tower's slots found again by the next run of the game.
#include <gtest/gtest.h>

#include <string>

#include "battle/GameManager.h"
#include "enemies/ItemCreator.h"
#include "items/Inventory.h"
#include "items/ItemCraft.h"
#include "tests/e2e/InProcessBattle.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "towers/TowerManager.h"

namespace sg::e2e {
namespace {

// The drop table's entries for "ad" and "critical", the recipe for "ad+crit".
constexpr int kAd = 0, kCritical = 2;

// The battle of a player who has been through the tutorial, with what these runs look at.
struct Battle : InProcessBattle {
    explicit Battle(const fs::path& save) : InProcessBattle(save, Player::returning, 7) {}
    // An enemy's drop of this table entry, on the grass in front of the camera, left to land.
    Object* drop(int entry, float x) {
        auto* dropper = world().find("GameManager")->get<ItemCreator>();
        dropper->itemCreate(entry, {x, 1.0f, 101.0f});
        Object* item = dropper->clone.get();
        run_seconds(1.5f);
        return item;
    }
    std::string held(int slot) {
        Object* bar_slot = world().find("Canvas/Slot/Slot" + std::to_string(slot));
        return bar_slot && bar_slot->child_count() ? bar_slot->child(0)->name() : "";
    }
};

TEST(Items, PickedUpCraftedAndEquippedItemsAreFoundAgainByTheNextRun) {
    SaveFolder folder("items");
    const fs::path save = folder.save();
    {
        Battle battle(save);
        World& world = battle.world();
        auto* craft = world.find("GameManager")->get<ItemCraft>();

        // a roll fails one time in two: drop and craft pairs until one succeeds
        for (int attempt = 0; battle.held(0).rfind("ad+crit", 0) != 0; ++attempt) {
            ASSERT_LT(attempt, 30) << "a one-in-two roll kept failing";
            Object* ad = battle.drop(kAd, -2.0f);
            Object* critical = battle.drop(kCritical, 0.0f);
            ASSERT_NE(ad, nullptr);
            ASSERT_NE(critical, nullptr);
            battle.tap(*ad);
            battle.tap(*critical);
            ASSERT_EQ(battle.held(0), "ad(Clone)") << "the first pick-up takes the first slot";
            ASSERT_EQ(battle.held(1), "critical(Clone)");
            EXPECT_EQ(world.store().get_string("Slot1"), "critical(Clone)") << "the bar is stored between waves";

            battle.tap("Canvas/CraftBut");
            ASSERT_TRUE(world.find("Canvas/ItemCraft")) << "the panel opens";
            battle.tap("Canvas/Slot/Slot0/ad(Clone)");
            battle.tap("Canvas/Slot/Slot1/critical(Clone)");
            EXPECT_EQ(craft->item0name, "ad");
            EXPECT_EQ(craft->item1name, "critical");
            EXPECT_EQ(battle.held(0), "");
            EXPECT_EQ(battle.held(1), "");
            battle.tap("Canvas/ItemCraft/CraftButton");
            const std::string message = world.find_any("Canvas/ItemCraft/Warning/Text")->get<Label>()->text;
            if (battle.held(0).empty()) {
                EXPECT_EQ(message, "Item is Gone");
                EXPECT_TRUE(world.find("Canvas/ItemCraft/Warning")) << "the warning shows";
            }
            battle.tap("Canvas/ItemCraft/Close");
            EXPECT_FALSE(world.find("Canvas/ItemCraft")) << "the panel closes";
            battle.run_seconds(1.2f);
            EXPECT_FALSE(world.find_any("Canvas/ItemCraft/Warning")->active_self()) << "a warning lasts a second";
        }
        EXPECT_EQ(battle.held(0), "ad+crit(Clone)") << "the result takes the lowest free slot";
        EXPECT_EQ(battle.held(1), "");

        // a tower bought on a spot, then pressed: it is the one the next item goes onto
        battle.tap("Place/yol (184)");
        battle.tap("Canvas/ShopPanel/Normal");
        ASSERT_TRUE(world.find("AllTowers/yol (184)"));
        battle.tap("AllTowers/yol (184)");
        battle.tap("Canvas/Slot/Slot0/ad+crit(Clone)");
        auto* slots = world.find("AllTowers/yol (184)")->get<TowerManager>();
        EXPECT_EQ(slots->Item0, "ad+crit");
        EXPECT_EQ(battle.held(0), "") << "the item left the bar for the tower";

        // one more pick-up stays in the bar for the next run
        battle.tap(*battle.drop(kAd, -1.0f));
    }

    Battle again(save);
    EXPECT_EQ(again.held(0), "ad(Clone)") << "the bar comes back as it was stored";
    for (int slot = 1; slot < 5; ++slot) EXPECT_EQ(again.held(slot), "") << slot;
    Object* tower = again.world().find("AllTowers/yol (184)");
    ASSERT_NE(tower, nullptr) << "the tower is rebuilt on its spot";
    EXPECT_EQ(tower->get<TowerManager>()->Item0, "ad+crit");
    const auto& full = again.world().find("GameManager")->get<Inventory>()->isFull;
    EXPECT_TRUE(full[0]);
    EXPECT_FALSE(full[1]);
}

TEST(Items, ClosingTheCraftPanelGivesItsInputsBackToTheFirstFreeSlots) {
    SaveFolder folder("items-panel");
    Battle battle(folder.save());
    World& world = battle.world();
    battle.tap(*battle.drop(kAd, -2.0f));
    battle.tap(*battle.drop(kCritical, 0.0f));
    battle.tap(*battle.drop(kAd, 2.0f));
    ASSERT_EQ(battle.held(2), "ad(Clone)");

    battle.tap("Canvas/CraftBut");
    battle.tap("Canvas/Slot/Slot1/critical(Clone)");
    battle.tap("Canvas/Slot/Slot2/ad(Clone)");
    battle.tap("Canvas/ItemCraft/Close");
    EXPECT_EQ(battle.held(0), "ad(Clone)");
    EXPECT_EQ(battle.held(1), "critical(Clone)") << "the first input into the first free slot";
    EXPECT_EQ(battle.held(2), "ad(Clone)") << "the second into the next";
    EXPECT_TRUE(world.find("Canvas/SlotOpener")) << "the bar's opener is back";
}

}  // namespace
}  // namespace sg::e2e
