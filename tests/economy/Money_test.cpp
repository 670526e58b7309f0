// The wallet and tower shop: the balance and its label, saving it between waves, the four buy
// buttons with their prices and offsets, refused buys, and the upgrade button's choice of tower.
#include "economy/Money.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "battle/EnemyNumber.h"
#include "battle/GameManager.h"
#include "economy/BuyTower.h"
#include "economy/ChangeColor.h"
#include "economy/HitPoint.h"
#include "platform/fields.h"
#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

// The four tower templates (tag only; the normal one also upgrades) and the pad looks.
struct ShopFolder {
    // The process id in the folder name keeps two test processes running at the same time from
    // writing into each other's files.
    ShopFolder() {
        root = std::filesystem::temp_directory_path() / ("spireguard-money-" + std::to_string(::getpid()));
        // Creates the root along with "towers"; this has to come before the writes, because an
        // ofstream does not make missing folders and would fail without a message.
        std::filesystem::create_directories(root / "towers");
        write("towers/normal.template.json",
              R"js({"object": {"name": "normal", "tag": "Normal", "components": [{"HitPoint": {}}]}})js");
        write("towers/range.template.json", R"js({"object": {"name": "range", "tag": "Range"}})js");
        write("towers/multi.template.json", R"js({"object": {"name": "multi", "tag": "Multi"}})js");
        write("towers/tesla.template.json", R"js({"object": {"name": "tesla", "tag": "tesla"}})js");
        write("mat0.material.json", R"js({"color": [1, 1, 1, 1]})js");
        write("Selector.material.json", R"js({"color": [0, 1, 1, 1]})js");
    }
    ~ShopFolder() { std::filesystem::remove_all(root); }
    void write(const std::string& name, const std::string& text) { std::ofstream(root / name) << text; }
    std::filesystem::path root;
};

// Two free spots; "Canvas/StartBut" is a plain object, so nothing on the screen catches the pointer.
constexpr const char* kScene = R"js({"objects": [
    {"name": "Canvas", "components": [{"Canvas": {}}], "children": [
        {"name": "StartBut"},
        {"name": "Balance", "components": [{"Label": {}}]},
        {"name": "LowBalance", "active": false}
    ]},
    {"name": "Place", "children": [
        {"name": "yol (1)", "position": [10, 0, 20], "components": [{"BuyTower": {}}, {"ChangeColor": {}}, {"Renderer": {}}]},
        {"name": "yol (2)", "position": [-4, 0, 6], "components": [{"BuyTower": {}}, {"ChangeColor": {}}, {"Renderer": {}}]}
    ]},
    {"name": "AllTowers"},
    {"name": "GameManager", "components": [{"GameManager": {}}], "children": [
        {"name": "EnemyScript", "components": [{"EnemyNumber": {}}]},
        {"name": "MoneyManager", "components": [{"Money": {
            "tx1": {"object": "Canvas/Balance"}, "text": {"object": "Canvas/LowBalance"},
            "go1": {"resource": "towers/normal"}, "go2": {"resource": "towers/range"},
            "go3": {"resource": "towers/multi"}, "go4": {"resource": "towers/tesla"}}}]}
    ]}
]})js";

// Each test starts with load(), since the constructor only registers the component types that the
// scene names. After that the helpers act on the loaded scene and run one frame per press.
struct ShopTest : ::testing::Test {
    ShopTest() {
        tw.registry.add<GameManager>();
        tw.registry.add<EnemyNumber>();
        tw.registry.add<Money>();
        tw.registry.add<BuyTower>();
        tw.registry.add<ChangeColor>();
        tw.registry.add<HitPoint>();
    }
    // May be called again within a test: it sets the scene up afresh while the store in tw keeps
    // its entries. The step runs a first frame, after which the label shows the balance.
    void load() {
        tw.load(kScene);
        tw.step();
    }
    // Looked up on every call rather than kept, so it still refers to the present wallet after
    // another load().
    Money& wallet() { return *tw.object("GameManager/MoneyManager").get<Money>(); }
    // A shop button as the player presses it, by the operation its binding names.
    void press_button(const char* operation) {
        // The name is looked up at run time, so a wrong one shows up here and not when compiling.
        // The ASSERT leaves just this helper; the calling test goes on.
        const OperationInfo* bound = Money::static_type().operation(operation);
        ASSERT_NE(bound, nullptr) << operation;
        bound->call(wallet());
        tw.step();
    }
    void press_spot(const char* name) {
        tw.world->tap(tw.object(std::string("Place/") + name));
        tw.step();
    }
    std::size_t towers() { return tw.object("AllTowers").child_count(); }
    const std::string& balance_text() { return tw.object("Canvas/Balance").get<Label>()->text; }

    ShopFolder folder;
    // Has to stay below folder: members are built in order and destroyed in reverse, so the files
    // exist before the world is given their root and go away after it.
    TestWorld tw{folder.root};
};

// Compares by distance because offsets such as 9.86 and 20.38 have no exact float value, so a
// computed sum may differ in the last digits.
void expect_near(vec3 actual, vec3 expected) { EXPECT_LT(glm::distance(actual, expected), 1e-4f) << actual.x << ", " << actual.y << ", " << actual.z; }

TEST_F(ShopTest, AFreshStoreShowsTheStartingBalanceAndAStoredOneIsTakenUp) {
    load();
    EXPECT_EQ(wallet().money, 3500);
    EXPECT_EQ(balance_text(), "3500");
    EXPECT_TRUE(wallet().alindi) << "nothing is selected at the start";

    // The store outlives the scene, so the value written here is what the second load() finds in
    // place of the starting 3500.
    tw.store.set_int("Money", 1234);
    load();
    EXPECT_EQ(balance_text(), "1234");

    // The lowest int has no positive counterpart, so a label that negated the number to print its
    // digits would overflow on this one.
    wallet().money = INT_MIN;
    tw.step();
    EXPECT_EQ(balance_text(), "-2147483648");
}

TEST_F(ShopTest, TheBalanceIsStoredOnlyWhileTheStartButtonIsShown) {
    load();
    EXPECT_EQ(tw.store.get_int("Money", -1), 3500);

    // Hiding this object is all that makes a wave here; the five frames that follow would give a
    // save plenty of chances to replace the stored 3500.
    tw.object("Canvas/StartBut").set_active(false);  // a wave runs
    wallet().money = 4000;
    tw.step(5);
    EXPECT_EQ(tw.store.get_int("Money", -1), 3500);
    EXPECT_EQ(balance_text(), "4000") << "the label follows the balance all the same";

    tw.object("Canvas/StartBut").set_active(true);
    tw.step();
    EXPECT_EQ(tw.store.get_int("Money", -1), 4000);
}

TEST_F(ShopTest, EachKindCostsItsPriceAndStandsAtItsOffsetNamedAfterTheSpot) {
    struct Case {
        const char* button;
        int price;
        const char* tag;
        int code;
        vec3 at;  // on the spot at (10, 0, 20)
    };
    // The offsets are added to the spot's own position: the "Range" tower moves by -0.14 in x and
    // 0.38 in z, giving 9.86 and 20.38, and "Multi" is raised by 0.23 where the other three are
    // raised by 0.4.
    const Case cases[] = {
        {"ButtonClick", 500, "Normal", 0, vec3(10, 0.4f, 20)},
        {"ButtonClick1", 700, "Range", 1, vec3(9.86f, 0.4f, 20.38f)},
        {"ButtonClick2", 900, "Multi", 2, vec3(10, 0.23f, 20)},
        {"TeslaButon", 1000, "tesla", 3, vec3(10, 0.4f, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Without this the second case would take up the 3000 gold left by the first, and the
        // entries stored for "yol (1)" would still be there.
        tw.store.delete_all();
        load();
        press_spot("yol (1)");
        EXPECT_FALSE(wallet().alindi);
        press_button(c.button);

        EXPECT_EQ(wallet().money, 3500 - c.price);
        EXPECT_EQ(balance_text(), std::to_string(3500 - c.price));
        ASSERT_EQ(towers(), 1u);
        Object& tower = *tw.object("AllTowers").child(0);
        EXPECT_EQ(tower.name(), "yol (1)");
        EXPECT_EQ(tower.tag(), c.tag);
        expect_near(tower.position(), c.at);
        // The keys are a prefix joined directly to the spot's name. The default of -1 tells a
        // missing entry from the code 0 of the normal tower.
        EXPECT_EQ(tw.store.get_int("TowerTypeyol (1)", -1), c.code);
        EXPECT_EQ(tw.store.get_int("availableyol (1)", -1), 1);
        EXPECT_FALSE(tw.object("Place/yol (1)").get<BuyTower>()->available);
        EXPECT_EQ(wallet().buyTower.get(), tw.object("Place/yol (1)").get<BuyTower>());
        EXPECT_TRUE(wallet().alindi) << "the selection is used up";
        EXPECT_FALSE(wallet().normalTow || wallet().rangeTow || wallet().mulTow || wallet().teslaTow);
    }
}

TEST_F(ShopTest, TooLittleGoldShowsTheMessageForHalfASecondAndChangesNothing) {
    load();
    press_spot("yol (1)");
    // One short of the price of 500, the closest balance that must still be refused.
    wallet().money = 499;
    const vec3 selected = wallet().tower;

    press_button("ButtonClick");
    Object& message = tw.object("Canvas/LowBalance");
    EXPECT_TRUE(message.active_self());
    EXPECT_EQ(wallet().money, 499);
    EXPECT_EQ(towers(), 0u);
    EXPECT_FALSE(wallet().normalTow);
    EXPECT_FALSE(wallet().alindi) << "the spot is still selected";
    EXPECT_EQ(wallet().tower, selected);
    EXPECT_FALSE(tw.store.has_key("availableyol (1)"));
    // Half a second is 30 frames at 60 a second. The press ran the first, these 28 bring it to 29
    // with the message still up, and the next step is the 30th, which hides it.
    tw.step(28);  // 29 frames since the press
    EXPECT_TRUE(message.active_self());
    tw.step();
    EXPECT_FALSE(message.active_self());

    // the spot is still selected: with 700 gold the range tower is bought there
    wallet().money = 700;
    // The balance equals the price exactly, which is enough and leaves 0. No spot is pressed
    // again, so this also shows that the refused buy did not use up the selection.
    press_button("ButtonClick1");
    EXPECT_EQ(wallet().money, 0);
    ASSERT_EQ(towers(), 1u);
    EXPECT_EQ(tw.object("AllTowers").child(0)->tag(), "Range");
}

TEST_F(ShopTest, NoBuyWithoutAFreshSelectionOfAFreeSpot) {
    load();
    press_button("TeslaButon");  // nothing selected since the scene loaded
    EXPECT_EQ(wallet().money, 3500);
    EXPECT_EQ(towers(), 0u);
    // This refusal has nothing to do with gold, so the message about a low balance must stay
    // hidden.
    EXPECT_FALSE(tw.object("Canvas/LowBalance").active_self());

    press_spot("yol (2)");
    press_button("ButtonClick");
    ASSERT_EQ(towers(), 1u);
    // The 3000 left would pay for any of the four, the dearest costing 1000, so what refuses these
    // presses is the used-up selection and not the price.
    for (const char* again : {"ButtonClick", "ButtonClick1", "ButtonClick2", "TeslaButon"}) {
        SCOPED_TRACE(again);
        press_button(again);
        EXPECT_EQ(wallet().money, 3000);
        EXPECT_EQ(towers(), 1u);
    }

    // a built spot blocks every buy
    press_spot("yol (2)");
    // Pressing a built spot leaves the wallet as if nothing were selected: alindi stays true and
    // the position is zero.
    EXPECT_TRUE(wallet().alindi);
    EXPECT_EQ(wallet().tower, vec3(0));
    press_button("ButtonClick");
    EXPECT_EQ(wallet().money, 3000);
    EXPECT_EQ(towers(), 1u);
    // and so does the place-it-anyway path, whatever the flags say
    wallet().alindi = true;
    wallet().normalTow = true;
    // Called directly with a kind flag raised by hand, so no button press comes before it; the
    // count must still be 1.
    wallet().Place(-1);
    EXPECT_EQ(towers(), 1u);
}

TEST_F(ShopTest, GoldSumsStopAtTheIntLimits) {
    struct Case {
        int balance, amount, sum;
    };
    // A sum past either end is held at that end: INT_MAX - 10 plus 50 would land 40 too high and
    // gives INT_MAX. Limits of opposite sign cannot overflow, so INT_MAX plus INT_MIN is a plain
    // -1.
    const Case cases[] = {
        {3500, 50, 3550}, {-20, 50, 30}, {INT_MAX - 10, 50, INT_MAX}, {INT_MAX, INT_MAX, INT_MAX},
        {INT_MIN + 10, -400, INT_MIN}, {INT_MIN, INT_MIN, INT_MIN}, {INT_MAX, INT_MIN, -1},
    };
    for (Case c : cases) EXPECT_EQ(add_gold(c.balance, c.amount), c.sum) << c.balance << " + " << c.amount;
}

// The pad under a tower carries the tower's name and exists first; the button must reach the tower.
TEST_F(ShopTest, TheUpgradeButtonUpgradesTheTowerNamedLastNotThePadOfTheSameName) {
    load();
    press_spot("yol (1)");
    press_button("ButtonClick");
    ASSERT_EQ(wallet().money, 3000);
    // The path goes through "AllTowers" because the pad under "Place" has the same name. Later
    // checks compare with this address.
    HitPoint& upgrade = *tw.object("AllTowers/yol (1)").get<HitPoint>();

    wallet().TowerName = "yol (1)";
    wallet().OpenUpgradeMenu();
    EXPECT_EQ(wallet().towerHitPointScript.get(), &upgrade);

    // Cleared first, so that the empty reference after the next call proves that nothing was
    // selected, rather than showing the earlier result.
    wallet().towerHitPointScript = nullptr;
    tw.object("Canvas/StartBut").set_active(false);
    wallet().OpenUpgradeMenu();
    EXPECT_FALSE(wallet().towerHitPointScript) << "no selection for upgrades during a wave";

    // The start button is still hidden here, yet the upgrade goes through: this button finds the
    // tower by TowerName itself, raises it to Level2 and takes 1000 of the 3000 gold.
    press_button("UpgraButton");
    EXPECT_EQ(wallet().towerHitPointScript.get(), &upgrade);
    EXPECT_EQ(upgrade.currentLevel, HitPoint::Level2);
    EXPECT_EQ(wallet().money, 2000);

    // no tower of that name, or none selected yet: the button does nothing
    for (const char* name : {"yol (2)", ""}) {
        wallet().TowerName = name;
        press_button("UpgraButton");
        EXPECT_FALSE(wallet().towerHitPointScript) << name;
        EXPECT_EQ(wallet().money, 2000);
    }
}

}  // namespace
}  // namespace sg::testing
