// What the battle's controls tell the player, and the panels that hold the player's attention, on
// the real battle scene: the captions change nothing of the game; a modal panel lets no tap
// through to what it covers, while its own buttons work.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "economy/HitPoint.h"
#include "economy/Money.h"
#include "platform/camera.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "tests/e2e/InProcessBattle.h"
#include "towers/TowerManager.h"

namespace sg::e2e {
namespace {

// Adds two ways of pressing to the in-process battle: the inherited tap goes straight to a named
// object, while touch sends a pointer to a place on the screen, where a panel on top can take it.
// Tests about covering panels need touch.
struct Battle : InProcessBattle {
    Battle(const fs::path& save, Player player = Player::returning) : InProcessBattle(save, player, 7) {}
    std::string text(const std::string& path) {
        Object* object = world().find(path);
        // The fallback text differs from an empty caption, so a test can tell a label that is
        // hidden or absent from one that shows nothing.
        return object && object->get<Label>() ? object->get<Label>()->text : "(not shown)";
    }
    Money& wallet() { return *world().find("GameManager/MoneyManager")->get<Money>(); }
    // A finger on the screen where the object is drawn, not a tap addressed to it.
    void touch(const std::string& path) {
        // find_any also finds hidden objects, so a test can aim at the place of something that is
        // not shown.
        Object* object = world().find_any(path);
        // A failed assertion leaves only this helper; the calling test is marked as failed but
        // goes on.
        ASSERT_NE(object, nullptr) << path;
        vec2 low, high;
        object->get<ScreenRect>()->screen_bounds(low, high);
        touch_at((low + high) * 0.5f);
    }
    void touch_at(vec2 at) {
        // The finger stays down for one whole frame so that the game sees the press before the
        // release. The 0.3 seconds after it let the answer show.
        world().input().pointer_down(at);
        engine->frame();
        world().input().pointer_up(at);
        run_seconds(0.3f);
    }
};

TEST(ClearControls, TheTowerPanelAndTheShopNameTheSelectedTowerItsLevelItsItemsAndTheNextUpgradesPrice) {
    SaveFolder folder("captions");
    Battle b(folder.save());
    EXPECT_EQ(b.text("Canvas/ShopPanel/Upgrade/Text"), "Upgrade") << "no tower chosen yet";
    // A purchase takes two taps, the free spot and then the kind. The tower then stands under
    // AllTowers with the name of its spot, and a third tap selects it.
    b.tap("Place/yol (184)");
    b.tap("Canvas/ShopPanel/Multi");
    b.tap("AllTowers/yol (184)");
    EXPECT_EQ(b.text("Canvas/TowerProperties/Title"), "Double tower");
    EXPECT_EQ(b.text("Canvas/TowerProperties/Level"), "Level 1");
    EXPECT_EQ(b.text("Canvas/ShopPanel/Upgrade/Text"), "Upgrade 2000");

    // The item is put straight into the tower's second place, which skips crates and crafting. The
    // short run lets the panel pick up the change.
    b.world().find("AllTowers/yol (184)")->get<TowerManager>()->Item1 = "ad+crit";
    b.run_seconds(0.1f);
    EXPECT_EQ(b.text("Canvas/TowerProperties/ItemName0"), "");
    EXPECT_EQ(b.text("Canvas/TowerProperties/ItemName1"), "Power + Crit");

    // Enough for both upgrades, 2000 and then 4000, so the last check expects exactly 4000 to be
    // left.
    b.wallet().money = 10000;
    b.tap("Canvas/ShopPanel/Upgrade");
    EXPECT_EQ(b.text("Canvas/ShopPanel/Upgrade/Text"), "Upgrade 4000");
    b.tap("Canvas/ShopPanel/Upgrade");
    EXPECT_EQ(b.world().find("AllTowers/yol (184)")->get<HitPoint>()->currentLevel, HitPoint::Level3);
    EXPECT_EQ(b.text("Canvas/ShopPanel/Upgrade/Text"), "Max");
    EXPECT_EQ(b.wallet().money, 10000 - 2000 - 4000) << "the prices shown are the prices paid";
}

TEST(ClearControls, AChosenFreeSpotShowsHowFarEachKindWouldFireFromThereUntilATowerStandsOrIsChosen) {
    SaveFolder folder("preview");
    Battle b(folder.save());
    // Joins the names of the visible rings in a fixed order, each followed by a space. One string
    // comparison thus checks all four rings, and an empty string means that none is shown.
    auto rings_shown = [&] {
        std::string shown;
        for (const char* kind : {"Normal", "Range", "Multi", "Tesla"})
            if (b.world().find(std::string("BuildPreview/") + kind)->get<LineStrip>()->enabled) shown += std::string(kind) + " ";
        return shown;
    };
    EXPECT_EQ(rings_shown(), "");
    b.tap("Place/yol (184)");
    EXPECT_EQ(rings_shown(), "Normal Range Multi Tesla ");
    const vec3 spot = b.world().find("Place/yol (184)")->position();
    const std::pair<const char*, float> ranges[] = {{"Normal", 6}, {"Range", 9}, {"Multi", 6.5f}, {"Tesla", 5}};
    // Every point of a ring must lie at the kind's range from the spot, measured on the ground: x
    // and z count, height does not. These ranges must be changed together with the towers' own.
    for (const auto& [kind, range] : ranges)
        for (const vec3& point : b.world().find(std::string("BuildPreview/") + kind)->get<LineStrip>()->points)
            EXPECT_NEAR(std::hypot(point.x - spot.x, point.z - spot.z), range, 1e-3) << kind;
    EXPECT_EQ(b.wallet().money, 3500) << "looking costs nothing";

    b.tap("Canvas/ShopPanel/Normal");
    EXPECT_EQ(rings_shown(), "") << "a tower stands there now";
    // Another free spot brings the rings back, which shows that the purchase hid them only for the
    // spot it filled.
    b.tap("Place/yol (171)");
    EXPECT_EQ(rings_shown(), "Normal Range Multi Tesla ");
    b.tap("AllTowers/yol (184)");
    EXPECT_EQ(rings_shown(), "") << "the chosen tower's own ring has the ground";
}

TEST(ClearControls, BuyButtonsTheBalanceCannotPayAreGreyedAndStillAnswerATap) {
    SaveFolder folder("afford");
    Battle b(folder.save());
    // The buttons' own colours are read while the starting 3500 still pays for everything, before
    // the wallet is changed.
    const vec4 normal_own = b.world().find("Canvas/ShopPanel/Normal")->get<Image>()->color;
    const vec4 tesla_own = b.world().find("Canvas/ShopPanel/Tesla")->get<Image>()->color;
    // 600 covers the Normal tower at 500 but neither Range nor Tesla, so both sides of the rule
    // show at once.
    b.wallet().money = 600;
    b.run_seconds(0.1f);
    EXPECT_EQ(b.world().find("Canvas/ShopPanel/Normal")->get<Image>()->color, normal_own) << "500 is paid";
    const vec4 greyed = b.world().find("Canvas/ShopPanel/Tesla")->get<Image>()->color;
    EXPECT_NE(greyed, tesla_own);
    EXPECT_EQ(b.world().find("Canvas/ShopPanel/Range")->get<Image>()->color, greyed);
    // The button must stay interactable, because a disabled one could not give the answer checked
    // below.
    EXPECT_TRUE(b.world().find("Canvas/ShopPanel/Tesla")->get<Button>()->interactable);

    b.tap("Place/yol (184)");
    b.world().tap(*b.world().find("Canvas/ShopPanel/Tesla"));
    b.engine->frame();
    EXPECT_TRUE(b.shown("Canvas/NotEnough")) << "the greyed button still says why it buys nothing";
    EXPECT_EQ(b.wallet().money, 600);
    // Exactly the price of a Tesla tower: a balance equal to the price counts as enough.
    b.wallet().money = 1000;
    b.run_seconds(0.1f);
    EXPECT_EQ(b.world().find("Canvas/ShopPanel/Tesla")->get<Image>()->color, tesla_own);
}

TEST(ClearControls, TheSpeedButtonShowsTheSpeedItSetAndTheBarNamesItsItems) {
    SaveFolder folder("speed");
    Battle b(folder.save(), InProcessBattle::Player::new_one);  // the tutorial lays out two crates
    EXPECT_EQ(b.text("Canvas/SpeedBut/Text"), "1x");
    std::string shown;
    // Three taps go once round the speeds and end at 1x, which is the speed the pause below has to
    // show.
    for (int i = 0; i < 3; ++i) {
        b.tap("Canvas/SpeedBut");
        shown += b.text("Canvas/SpeedBut/Text") + " ";
    }
    EXPECT_EQ(shown, "2x 3x 1x ");
    b.tap("Canvas/PauseBut");
    EXPECT_EQ(b.text("Canvas/SpeedBut/Text"), "1x") << "a pause shows the speed it comes back to";

    EXPECT_EQ(b.text("Canvas/Slot/Name0"), "");
    b.tap("Canvas/PauseMenu/Resume");
    b.tap("TutorialManager/slow");
    b.tap("TutorialManager/slow (1)");
    EXPECT_EQ(b.text("Canvas/Slot/Name0"), "Power");
    EXPECT_EQ(b.text("Canvas/Slot/Name1"), "Crit");
}

TEST(ClearControls, APanelThatHoldsTheAttentionTakesEveryTapMeantForWhatItCovers) {
    SaveFolder folder("modal");
    Battle b(folder.save());
    b.tap("Canvas/PauseBut");
    ASSERT_TRUE(b.shown("Canvas/PauseMenu"));
    b.touch("Canvas/StartBut");
    EXPECT_TRUE(b.shown("Canvas/StartBut")) << "no wave starts behind the pause menu";
    // The spot is an object in the field, not on the canvas, so its position goes through the
    // current camera. The conversion to vec2 drops the depth.
    const vec2 spot = vec2(b.world().current_camera()->world_to_screen(b.world().find("Place/yol (184)")->position()));
    b.touch_at(spot);
    // The wallet's scriptName holds the name of the chosen spot and is empty while none is chosen.
    EXPECT_EQ(b.wallet().scriptName, "") << "nor is a build spot chosen";
    b.touch("Canvas/PauseMenu/Resume");
    EXPECT_FALSE(b.shown("Canvas/PauseMenu")) << "the panel's own button works";
    // The same point as before, now with the menu closed. That it works here proves that the panel
    // stopped the first touch, not a bad aim.
    b.touch_at(spot);
    EXPECT_EQ(b.wallet().scriptName, "yol (184)") << "the same finger now chooses the spot";
    b.touch("Canvas/StartBut");
    EXPECT_FALSE(b.shown("Canvas/StartBut")) << "and once it is gone, the same finger starts the wave";

    b.tap("Canvas/CraftBut");
    ASSERT_TRUE(b.shown("Canvas/ItemCraft"));
    b.touch("Canvas/PauseBut");
    EXPECT_FALSE(b.shown("Canvas/PauseMenu")) << "the craft panel covers the pause button";
    // A second covered button is touched, and the craft panel must stay open: a touch on what lies
    // beneath does not close it either.
    b.touch("Canvas/SlotOpener");
    EXPECT_TRUE(b.shown("Canvas/ItemCraft"));
    b.touch("Canvas/ItemCraft/Close");
    EXPECT_FALSE(b.shown("Canvas/ItemCraft"));
}

TEST(ClearControls, PauseCannotOpenUnderTheGameOver) {
    SaveFolder folder("over");
    Battle b(folder.save());
    // The battle is already loaded, so the low health takes effect only through the new start that
    // follows. One arrival then ends the game.
    b.engine->store().set_int("TowerHealth", 10);
    b.engine->start(1);
    b.engine->frame();
    b.tap("Canvas/StartBut");
    // Runs frame by frame until the panel shows, for at most 7200 frames, or two minutes at 60 a
    // second. The cap keeps a battle that never ends from hanging the test.
    for (int i = 0; i < 120 * 60 && !b.shown("Canvas/GameOver"); ++i) b.engine->frame();
    ASSERT_TRUE(b.shown("Canvas/GameOver"));
    b.touch("Canvas/PauseBut");
    EXPECT_FALSE(b.shown("Canvas/PauseMenu"));
    // The unchanged 3500 also relies on this battle having bought nothing before.
    b.touch("Canvas/ShopPanel/RawImage (5)");
    EXPECT_EQ(b.wallet().money, 3500) << "nor can thunder be bought behind it";
}

TEST(ClearControls, ResetProgressAsksFirstAndOnlyTheAnswerErases) {
    SaveFolder folder("reset");
    EngineOptions options;
    std::ostringstream messages;
    options.store_path = folder.save();
    options.messages = &messages;
    // The test builds its own engine because it needs the menu, scene 0, and progress stored
    // before that scene starts.
    Engine engine(options, register_game_components);
    engine.store().set_int("Tutorial", 1);
    engine.store().set_int("WaweNumber", 7);
    engine.start(0);
    engine.frame();
    auto tap = [&](const std::string& path) {
        Object* target = engine.world().find(path);
        ASSERT_NE(target, nullptr) << path;
        engine.world().tap(*target);
        // Ten frames let the menu react to the tap before anything is checked.
        for (int i = 0; i < 10; ++i) engine.frame();
    };
    tap("Canvas/Main Screen/Reset");
    EXPECT_NE(engine.world().find("Canvas/Main Screen/ResetQuestion"), nullptr) << "the question is shown";
    EXPECT_EQ(engine.store().get_int("WaweNumber", 0), 7) << "and nothing is erased yet";
    tap("Canvas/Main Screen/ResetQuestion/Box/Keep");
    EXPECT_EQ(engine.world().find("Canvas/Main Screen/ResetQuestion"), nullptr);
    EXPECT_EQ(engine.store().get_int("WaweNumber", 0), 7);
    tap("Canvas/Main Screen/Reset");
    tap("Canvas/Main Screen/ResetQuestion/Box/Erase");
    EXPECT_EQ(engine.world().find("Canvas/Main Screen/ResetQuestion"), nullptr);
    // 0 is the fallback for a missing key, so this reads as erased, while the 7 above could only
    // come from the store.
    EXPECT_EQ(engine.store().get_int("WaweNumber", 0), 0);
    EXPECT_EQ(engine.store().get_int("Tutorial", 0), 1);
    EXPECT_NE(engine.world().find("Canvas/Main Screen/ResetText"), nullptr) << "the erase is confirmed as before";
}

}  // namespace
}  // namespace sg::e2e
