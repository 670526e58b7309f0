// Tower upgrades: the cost by kind, the stored level, the stat bonus once per level reached, the
// two refusal messages, and the press on a tower (selection, panel, pad highlight).
#include "economy/HitPoint.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "battle/EnemyNumber.h"
#include "battle/GameManager.h"
#include "economy/Money.h"
#include "platform/input.h"
#include "platform/rendering.h"
#include "platform/sound.h"
#include "platform/ui.h"
#include "tests/engine/TestWorld.h"
#include "towers/Electric.h"
#include "towers/KuleHit.h"
#include "towers/MultipleTower.h"

namespace sg::testing {
namespace {

// Holds just the two pad materials: the tower is part of the scene itself, so no template has to
// be loaded. The folder is named after the process and removed with the fixture.
struct LookFolder {
    LookFolder() {
        root = std::filesystem::temp_directory_path() / ("spireguard-hitpoint-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root);
        std::ofstream(root / "mat0.material.json") << R"js({"color": [1, 1, 1, 1]})js";
        std::ofstream(root / "Selector.material.json") << R"js({"color": [0, 1, 1, 1]})js";
    }
    ~LookFolder() { std::filesystem::remove_all(root); }
    std::filesystem::path root;
};

// The firing component each tag goes with.
const char* firing_for(const std::string& tag) {
    // Tags are matched exactly, including case: "Multi" is capitalised and "tesla" is not.
    // Anything else, "Normal", "Range" and "Untagged" among them, fires with KuleHit.
    if (tag == "Multi") return "MultipleTower";
    if (tag == "tesla") return "Electric";
    return "KuleHit";
}

// Must equal the start_color of Sparks in the scene below, since the tests read it as the sign
// that no upgrade has coloured the effect.
const vec4 kTemplateColour(1, 0.5f, 0, 1);
// Green marks level 2 and blue level 3.
const vec4 kGreen(0, 1, 0, 1);
const vec4 kBlue(0, 0, 1, 1);

// One tower on its pad "yol (184)", with Ad 10, Range 9 and As 1; its particle effect sits a level
// down in its children. `cover` puts a shown image over the middle of the screen, where a tap
// without a camera puts the pointer.
std::string tower_scene(const std::string& tag, bool cover = false) {
    // Ends in a comma because StartBut follows it in the same list; without a cover the list
    // simply begins there.
    const std::string image = cover ? R"js({"name": "Cover", "components": [{"ScreenRect": {"size_delta": [300, 300]}}, {"Image": {}}]},)js"
                                    : "";
    // Pad and tower share the name "yol (184)" under different parents. The panel starts at x -100
    // so that its slide can be measured, and StartBut is present and active because selecting the
    // tower for an upgrade depends on it being shown.
    return R"js({"objects": [
        {"name": "Canvas", "components": [{"Canvas": {}}], "children": [)js" + image + R"js(
            {"name": "StartBut"},
            {"name": "Warning", "components": [{"Label": {}}]},
            {"name": "TowerProperties", "components": [{"ScreenRect": {"size_delta": [200, 300], "anchored_position": [-100, 20]}}]}
        ]},
        {"name": "GameManager", "components": [{"GameManager": {}}], "children": [
            {"name": "EnemyScript", "components": [{"EnemyNumber": {}}]},
            {"name": "MoneyManager", "components": [{"Money": {}}]}
        ]},
        {"name": "Place", "children": [{"name": "yol (184)", "position": [5, 0, 109], "components": [{"Renderer": {}}]}]},
        {"name": "AllTowers", "children": [
            {"name": "yol (184)", "tag": ")js" + tag + R"js(", "position": [5, 0.4, 109], "components": [
                {")js" + firing_for(tag) + R"js(": {"Range": 9, "Ad": 10, "As": 1}},
                {"HitPoint": {}}, {"SoundSource": {}}
            ], "children": [{"name": "Top", "children": [
                {"name": "Sparks", "components": [{"ParticleEffect": {"start_color": [1, 0.5, 0, 1]}}]}]}]}
        ]}
    ]})js";
}

// The three numbers the firing components have in common, so one table of cases can cover every
// kind.
struct Stats {
    int Ad;
    float Range;
    float As;
};

struct UpgradeTest : ::testing::Test {
    UpgradeTest() {
        tw.registry.add<GameManager>();
        tw.registry.add<EnemyNumber>();
        tw.registry.add<Money>();
        tw.registry.add<HitPoint>();
        tw.registry.add<KuleHit>();
        tw.registry.add<MultipleTower>();
        tw.registry.add<Electric>();
    }
    // The step runs the first frame, in which the tower takes its level from the store; a stored
    // level must therefore be set before this call.
    void load(const std::string& tag, bool cover = false) {
        tw.load(tower_scene(tag, cover));
        tw.step();
    }
    Object& tower() { return tw.object("AllTowers/yol (184)"); }
    HitPoint& upgrade() { return *tower().get<HitPoint>(); }
    Money& wallet() { return *tw.object("GameManager/MoneyManager").get<Money>(); }
    GameManager& gm() { return *tw.object("GameManager").get<GameManager>(); }
    const std::string& warning() { return tw.object("Canvas/Warning").get<Label>()->text; }
    vec4 colour() { return tw.object("AllTowers/yol (184)/Top/Sparks").get<ParticleEffect>()->start_color; }
    std::shared_ptr<const Material> pad_look() { return tw.object("Place/yol (184)").get<Renderer>()->material; }
    // Tries the firing components in turn. The last branch does not check its pointer, so a tower
    // must carry one of the three.
    Stats stats() {
        if (auto* t = tower().get<KuleHit>()) return {t->Ad, t->Range, t->As};
        if (auto* t = tower().get<MultipleTower>()) return {t->Ad, t->Range, t->As};
        auto* t = tower().get<Electric>();
        return {t->Ad, t->Range, t->As};
    }
    // Presses and releases near a corner, away from the middle of the screen where a tap on the
    // tower lands, then runs the frame that handles it.
    void press_elsewhere() {
        tw.world->input().pointer_down(vec2(5, 5));
        tw.world->input().pointer_up(vec2(5, 5));
        tw.step();
    }

    LookFolder folder;
    TestWorld tw{folder.root};
};

// Ad is a whole number and compared exactly; Range and As are floats and may differ by rounding.
void expect_stats(Stats actual, Stats expected) {
    EXPECT_EQ(actual.Ad, expected.Ad);
    EXPECT_FLOAT_EQ(actual.Range, expected.Range);
    EXPECT_FLOAT_EQ(actual.As, expected.As);
}

// Walks each kind through both levels on one tower, with a refusal between them, so that a failed
// attempt is also checked against a tower that has already been upgraded.
TEST_F(UpgradeTest, EachKindPaysItsCostPerLevelAndAnExactBalanceIsEnough) {
    struct Case {
        const char* tag;
        int toLevel2;
        int toLevel3;
    };
    // The step to level 3 costs twice the step to level 2, for example 1500 and then 3000 for
    // Range.
    const Case cases[] = {{"Normal", 1000, 2000}, {"Range", 1500, 3000}, {"Multi", 2000, 4000}, {"tesla", 3000, 6000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        tw.store.delete_all();
        load(c.tag);
        ASSERT_EQ(upgrade().currentLevel, HitPoint::Level1);

        // Exactly the price: the purchase must be accepted and leave 0.
        wallet().money = c.toLevel2;
        upgrade().UpgradeLevel();
        EXPECT_TRUE(upgrade().upgradeAccepted);
        EXPECT_EQ(wallet().money, 0);
        EXPECT_EQ(upgrade().currentLevel, HitPoint::Level2);
        EXPECT_EQ(tw.store.get_int("Levelyol (184)", -1), 2);
        EXPECT_EQ(colour(), kGreen);
        EXPECT_EQ(warning(), "");

        // a refusal after a success changes nothing either
        wallet().money = c.toLevel3 - 1;
        upgrade().UpgradeLevel();
        EXPECT_FALSE(upgrade().upgradeAccepted);
        EXPECT_TRUE(upgrade().notEnoughMoneyUpgrade);
        EXPECT_EQ(wallet().money, c.toLevel3 - 1);
        EXPECT_EQ(upgrade().currentLevel, HitPoint::Level2);
        EXPECT_EQ(tw.store.get_int("Levelyol (184)", -1), 2);
        EXPECT_EQ(colour(), kGreen);
        // Lets the refusal's one-second message run out before the next attempt.
        tw.run_seconds(1);

        // Seven over the price shows that the cost is subtracted and the wallet not merely
        // emptied: 2007 - 2000 = 7 for Normal.
        wallet().money = c.toLevel3 + 7;
        upgrade().UpgradeLevel();
        EXPECT_EQ(wallet().money, 7);
        EXPECT_EQ(upgrade().currentLevel, HitPoint::Level3);
        EXPECT_EQ(tw.store.get_int("Levelyol (184)", -1), 3);
        EXPECT_EQ(colour(), kBlue);
    }
}

TEST_F(UpgradeTest, EachRefusalShowsItsMessageForOneSecond) {
    struct Case {
        int stored_level;
        int balance;
        const char* message;
        // A pointer to member, so each row names the flag its refusal raises and the checks can
        // stay the same for both.
        bool HitPoint::*flag;
    };
    // 999 is one below the first price of 1000. The million in the second row rules out money as
    // the reason, leaving the level.
    const Case cases[] = {
        {0, 999, "Not Enough Money !!", &HitPoint::notEnoughMoneyUpgrade},
        {3, 1000000, "You Reached Maximum Level !!", &HitPoint::maksLevel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        tw.store.delete_all();
        tw.store.set_int("Levelyol (184)", c.stored_level);
        load("Normal");
        const HitPoint::Level level = upgrade().currentLevel;
        // Taken after the loading frame, so for the stored level 3 it already includes both
        // bonuses: Ad 20, Range 11, As 1.5.
        const Stats before = stats();
        wallet().money = c.balance;

        upgrade().UpgradeLevel();
        EXPECT_EQ(warning(), c.message);
        EXPECT_TRUE(upgrade().*c.flag);
        // A second is 60 steps here: the message must survive the 59th and be gone, with its flag,
        // after the 60th.
        tw.step(59);
        EXPECT_EQ(warning(), c.message);
        tw.step();
        EXPECT_EQ(warning(), "");
        EXPECT_FALSE(upgrade().*c.flag);
        EXPECT_EQ(wallet().money, c.balance);
        EXPECT_EQ(upgrade().currentLevel, level);
        // A refusal writes nothing: a stored 0 stays 0 although the tower plays at Level1.
        EXPECT_EQ(tw.store.get_int("Levelyol (184)", -1), c.stored_level);
        expect_stats(stats(), before);
    }
}

// A tag without a price is refused with the money message however large the balance is.
TEST_F(UpgradeTest, ATagWithoutACostNeverUpgrades) {
    load("Untagged");
    wallet().money = 1000000;
    upgrade().UpgradeLevel();
    EXPECT_EQ(warning(), "Not Enough Money !!");
    EXPECT_EQ(wallet().money, 1000000);
    EXPECT_EQ(upgrade().currentLevel, HitPoint::Level1);

    // Setting the level directly bypasses the purchase, so this checks the bonus step by itself:
    // the stats must stay at 10, 9 and 1.
    upgrade().currentLevel = HitPoint::Level3;  // and no bonus lands on a kind it does not know
    tw.step(3);
    expect_stats(stats(), {10, 9, 1});
}

TEST_F(UpgradeTest, EachLevelsBonusLandsOnceOnTheNextFrame) {
    struct Case {
        const char* tag;
        int stored_level;
        int upgrades;  // during play
        Stats gained;
    };
    // The gain is the total over all levels reached, however they were reached: a Multi stored at
    // 2 and upgraded once ends with the same 10, 2 and 0.5 as one upgraded twice.
    const Case cases[] = {
        {"Normal", 0, 0, {0, 0, 0}},
        {"Normal", 0, 1, {5, 1, 0.25f}},
        {"Range", 0, 2, {10, 2, 0.5f}},
        {"Multi", 0, 2, {10, 2, 0.5f}},
        {"Normal", 2, 0, {5, 1, 0.25f}},
        {"Normal", 3, 0, {10, 2, 0.5f}},  // restored at the last level: both levels' bonuses
        {"Range", 3, 0, {10, 2, 0.5f}},
        {"Multi", 3, 0, {10, 2, 0.5f}},
        {"Multi", 2, 1, {10, 2, 0.5f}},
        {"tesla", 0, 1, {5, 0, 0.25f}},   // the tesla's reach grows only at the last level
        {"tesla", 0, 2, {10, 1, 0.5f}},
        {"tesla", 2, 0, {5, 0, 0.25f}},
        {"tesla", 3, 0, {10, 1, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " stored " + std::to_string(c.stored_level) + " upgrades " +
                     std::to_string(c.upgrades));
        tw.store.delete_all();
        tw.store.set_int("Levelyol (184)", c.stored_level);
        load(c.tag);
        for (int i = 0; i < c.upgrades; ++i) {
            const Stats before = stats();
            // More than the dearest upgrade, 6000 for the tesla, so no attempt can fail for money.
            wallet().money = 100000;
            upgrade().UpgradeLevel();
            expect_stats(stats(), before);  // not in the attempt itself
            tw.step();
        }
        // A bonus applied on every frame instead of once per level would pile up during this
        // second. For a tesla upgraded twice the result must stay at 10 + 10, 9 + 1 and 1 + 0.5.
        tw.run_seconds(1);
        expect_stats(stats(), {10 + c.gained.Ad, 9 + c.gained.Range, 1 + c.gained.As});
    }
}

// Values out of range are not clamped to the nearest level: 4 and INT_MAX give Level1, not Level3,
// and the effect keeps its template colour.
TEST_F(UpgradeTest, OnlyAStoredTwoOrThreeIsAnUpgradedLevel) {
    struct Case {
        int stored;
        HitPoint::Level level;
        vec4 colour;
    };
    const Case cases[] = {
        {0, HitPoint::Level1, kTemplateColour}, {1, HitPoint::Level1, kTemplateColour},
        {4, HitPoint::Level1, kTemplateColour}, {-2, HitPoint::Level1, kTemplateColour},
        {INT_MAX, HitPoint::Level1, kTemplateColour}, {2, HitPoint::Level2, kGreen},
        {3, HitPoint::Level3, kBlue},
    };
    // the scene's own value is overruled by the store's
    std::string scene = tower_scene("Range");
    const std::string plain = R"js({"HitPoint": {}})js";
    // In the scene 1 means Level2, so the rows expecting Level1 fail if the scene's value
    // survives. The searched text must match the scene exactly, as replace throws when find comes
    // back empty-handed.
    scene.replace(scene.find(plain), plain.size(), R"js({"HitPoint": {"currentLevel": 1}})js");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        tw.store.delete_all();
        tw.store.set_int("Levelyol (184)", c.stored);
        tw.load(scene);
        tw.step();
        EXPECT_EQ(upgrade().currentLevel, c.level);
        EXPECT_EQ(colour(), c.colour);
    }
}

// One press writes the name in three places, the wallet, the GameManager and the tower itself, and
// gives the wallet the HitPoint to upgrade.
TEST_F(UpgradeTest, APressSelectsTheTowerSlidesThePanelInAndHighlightsThePad) {
    load("Normal");
    tw.world->tap(tower());
    tw.step();
    EXPECT_EQ(wallet().TowerName, "yol (184)");
    EXPECT_EQ(gm().tempTowerName, "yol (184)");
    EXPECT_EQ(upgrade().temTowName, "yol (184)");
    EXPECT_EQ(wallet().towerHitPointScript.get(), &upgrade()) << "the start button is shown";
    const vec2 panel = tw.object("Canvas/TowerProperties").get<ScreenRect>()->anchored_position;
    // The panel moves from -100 to 100 in x only; its height of 20 is kept.
    EXPECT_NEAR(panel.x, 100, 1e-3f);
    EXPECT_NEAR(panel.y, 20, 1e-3f);
    EXPECT_EQ(pad_look(), tw.resources.load<Material>("Selector"));

    // Only a few frames have passed since the tap, so this press must not end the highlight; the
    // one a second later must.
    tw.step(2);
    press_elsewhere();
    EXPECT_EQ(pad_look(), tw.resources.load<Material>("Selector")) << "too soon after the press";
    tw.run_seconds(1);
    press_elsewhere();
    EXPECT_EQ(pad_look(), tw.resources.load<Material>("mat0"));
}

TEST_F(UpgradeTest, APressUnderAControlStillSlidesAndHighlightsButDoesNotSelect) {
    load("Normal", true);
    // Another tower's name is set beforehand, so a selection that was left alone can be told from
    // one that was cleared.
    gm().tempTowerName = "yol (171)";
    wallet().TowerName = "yol (171)";
    tw.world->tap(tower());
    tw.step();
    EXPECT_EQ(wallet().TowerName, "yol (171)");
    EXPECT_EQ(gm().tempTowerName, "yol (171)");
    EXPECT_EQ(upgrade().temTowName, "yol (171)") << "a copy of whatever is selected";
    // The wallet is given no tower to upgrade, although panel and pad below react as to an open
    // press.
    EXPECT_FALSE(wallet().towerHitPointScript);
    EXPECT_NEAR(tw.object("Canvas/TowerProperties").get<ScreenRect>()->anchored_position.x, 100, 1e-3f);
    EXPECT_EQ(pad_look(), tw.resources.load<Material>("Selector"));
}

// The switch is flipped on the GameManager alone; the tower's source follows once a frame has run,
// hence the step after each flip, and the second flip must bring the sound back.
TEST_F(UpgradeTest, TheTowersSoundFollowsTheSoundSwitch) {
    load("tesla");
    SoundSource& sound = *tower().get<SoundSource>();
    EXPECT_FALSE(sound.mute);
    gm().GameSound();
    tw.step();
    EXPECT_TRUE(sound.mute);
    gm().GameSound();
    tw.step();
    EXPECT_FALSE(sound.mute);
}

}  // namespace
}  // namespace sg::testing
