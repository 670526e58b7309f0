// The battle's advertisements with both services driven by hand: which service is asked first,
// what each reward grants and only when armed, what disarms, the banner, and "Try Again Later".
#include "ads/AdsManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/EnemyNumber.h"
#include "economy/Money.h"
#include "enemies/EnemyHealth.h"
#include "enemies/TowerHealth.h"
#include "powers/EffectsInstantiator.h"
#include "tests/ads/FakeAds.h"
#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

using Kind = FakeAd::Kind;

// One enemy to see the flame ball's and the rock's pulses on, the home tower, the game-over panel
// and the warning label.
const char* kScene = R"js({"objects": [
    {"name": "Templates", "active": false, "children": [{"name": "Spark"}]},
    {"name": "Enemy(0)", "components": [{"EnemyHealth": {"LevelOneEnemyHealth": 1000}}]},
    {"name": "Finish", "components": [{"TowerHealth": {}}]},
    {"name": "Canvas", "children": [
        {"name": "GameOver"},
        {"name": "Warning", "components": [{"Label": {}}]}]},
    {"name": "GameManager", "components": [{"EffectsInstantiator": {"flameBall": {"object": "Templates/Spark"},
        "rock": {"object": "Templates/Spark"}, "thunder": {"object": "Templates/Spark"}}}], "children": [
        {"name": "EnemyScript", "components": [{"EnemyNumber": {"enemNum": 1}}]},
        {"name": "MoneyManager", "components": [{"Money": {}}]}]},
    {"name": "AdsManager", "components": [{"AdsManager": {"warning": {"object": "Canvas/Warning"},
        "gameOverPanel": {"object": "Canvas/GameOver"}, "rewardAdId": "rewarded-unit", "gameId": "1234"}}]}
]})js";

// The scene above with both fake services plugged in and one frame already stepped, so a test
// starts with the ads made and the listener set. The accessors look their object up on each call,
// which keeps them valid when an ad is replaced during a test.
struct AdsWorld {
    explicit AdsWorld(bool second_service_initialises = true) {
        // Set before the scene runs, because the fake copies this into `initialized` at the moment
        // initialize() is called.
        placement.initialize_at_once = second_service_initialises;
        // The unary plus turns each captureless lambda into a plain function pointer; without it
        // the lambdas have different types and the braced list has no single type for `auto`.
        for (auto add : {+[](Registry& r) { r.add<AdsManager>(); }, +[](Registry& r) { r.add<EffectsInstantiator>(); },
                         +[](Registry& r) { r.add<EnemyNumber>(); }, +[](Registry& r) { r.add<EnemyHealth>(); },
                         +[](Registry& r) { r.add<TowerHealth>(); }, +[](Registry& r) { r.add<Money>(); }})
            add(tw.registry);
        tw.load(kScene);
        tw.step();
    }
    AdsManager& ads() { return *tw.object("AdsManager").get<AdsManager>(); }
    EffectsInstantiator& powers() { return *tw.object("GameManager").get<EffectsInstantiator>(); }
    TowerHealth& home() { return *tw.object("Finish").get<TowerHealth>(); }
    float enemy_health() { return tw.object("Enemy(0)").get<EnemyHealth>()->Health(); }
    std::string warning() { return tw.object("Canvas/Warning").get<Label>()->text; }
    float speed() { return tw.world->time().speed(); }
    // The rewarded ad made for the restore (the second one of each pair) and for the flame ball.
    FakeAd& tower_ad() { return *mobile.newest(Kind::rewarded); }
    // Skips one newer rewarded ad, since the flame ball's is made just before the restore's. Only
    // ads that still exist are counted, so after a remake this finds the new one.
    FakeAd& flame_ad() { return *mobile.newest(Kind::rewarded, 1); }
    // Sets by hand the three things a restore has to undo: no health, stopped time and a visible
    // panel.
    void game_over() {
        home().towerHealth = 0;
        tw.world->time().set_speed(0);
        tw.object("Canvas/GameOver").set_active(true);
    }
    std::vector<std::string> log() { return tw.log.lines; }

    // The fakes are declared before the world, so they are destroyed after it. An ad erases itself
    // from its maker's list when it dies, and would touch a dead maker if the order were reversed.
    FakeMobileAds mobile;
    FakePlacementAds placement;
    TestWorld tw{"/nonexistent", nullptr, &mobile, &placement};
};

TEST(AdsManager, TheFirstFramePreparesTheAdsAndMeetsTheSecondService) {
    AdsWorld w;
    EXPECT_TRUE(w.mobile.initialized);
    EXPECT_EQ(w.mobile.count(Kind::interstitial), 1);
    // One rewarded ad for the restore and one for the flame ball.
    EXPECT_EQ(w.mobile.count(Kind::rewarded), 2);
    EXPECT_EQ(w.tower_ad().unit, "rewarded-unit");
    EXPECT_EQ(w.tower_ad().loads, 1);
    EXPECT_EQ(w.mobile.newest(Kind::interstitial)->loads, 1);
    EXPECT_EQ(w.placement.listener, &w.ads());
    EXPECT_EQ(w.placement.game_id, "1234");
    // The scene gives AdsManager no reference to either component, so both links must have been
    // found while it ran.
    EXPECT_EQ(w.ads().effectsInstantiator.get(), &w.powers());
    EXPECT_EQ(w.ads().towerHealth.get(), &w.home());
}

TEST(AdsManager, ARestoreFromTheGameOverPanelHealsResumesAndHidesThePanel) {
    // In the second pass the mobile ad is left unloaded, so the same request has to move on to the
    // placement service.
    for (bool first_service : {true, false}) {
        AdsWorld w;
        w.game_over();
        w.home().HealUptrue();
        if (first_service) {
            w.tower_ad().has_loaded = true;
            w.ads().TowerReklam();
            EXPECT_EQ(w.tower_ad().shows, 1);
            w.tower_ad().events.earned_reward(AdReward{1, "coins"});
        } else {
            w.placement.ready.insert("rewardedVideo");
            w.ads().TowerReklam();
            EXPECT_EQ(w.placement.shown, std::vector<std::string>{"rewardedVideo"});
            w.placement.listener->on_finished("rewardedVideo", ShowResult::finished);
        }
        EXPECT_EQ(w.home().towerHealth, 100) << first_service;
        // The default of -1 tells a value that was never stored from a stored one.
        EXPECT_EQ(w.tw.store.get_int("TowerHealth", -1), 100);
        EXPECT_FLOAT_EQ(w.speed(), 1);
        EXPECT_FALSE(w.tw.object("Canvas/GameOver").active_self());
        EXPECT_FLOAT_EQ(w.enemy_health(), 1000) << "the flame ball was not armed";
    }
}

// Speed 3 differs from both the paused 0 and the normal 1, so a reset and an untouched speed can
// be told apart. The three worlds are separate so that no pulse or armed flag carries over.
TEST(AdsManager, AFlameBallPayoutFiresItOnlyWhenArmedAndOnlyTheFirstServiceResetsTheSpeed) {
    AdsWorld w;
    w.tw.world->time().set_speed(3);
    w.powers().Flametrue();
    w.flame_ad().has_loaded = true;
    w.ads().EffectReklam();
    w.flame_ad().events.earned_reward(AdReward{1, "coins"});
    // The first pulse takes 10 from the enemy's 1000. No step runs after the payout, so the damage
    // comes from the event itself.
    EXPECT_FLOAT_EQ(w.enemy_health(), 990) << "the flame ball's first pulse";
    EXPECT_FLOAT_EQ(w.speed(), 1);
    EXPECT_EQ(w.log().back(), "HandleRewardedAdRewarded event received for 1 coins");

    AdsWorld second;
    second.tw.world->time().set_speed(3);
    second.powers().Flametrue();
    second.placement.ready.insert("efekt");
    second.ads().EffectReklam();
    second.placement.listener->on_finished("efekt", ShowResult::finished);
    EXPECT_FLOAT_EQ(second.enemy_health(), 990);
    EXPECT_FLOAT_EQ(second.speed(), 3) << "the second service leaves the speed alone";

    AdsWorld unarmed;
    unarmed.placement.ready.insert("efekt");
    unarmed.ads().EffectReklam();
    unarmed.placement.listener->on_finished("efekt", ShowResult::finished);
    EXPECT_FLOAT_EQ(unarmed.enemy_health(), 1000);
}

// Closing an ad is not a failure: the flag survives it, and a payout from either rewarded ad then
// grants whatever is armed.
TEST(AdsManager, AnAdClosedBeforeItsPayoutKeepsTheFlagsAndALaterPayoutGrantsBoth) {
    AdsWorld w;
    w.powers().Flametrue();
    w.flame_ad().has_loaded = true;
    w.ads().EffectReklam();
    w.flame_ad().events.closed();
    EXPECT_TRUE(w.powers().flame);
    // The count covers ads ever made, not those alive: two from the first frame and two from the
    // close.
    EXPECT_EQ(w.mobile.count(Kind::rewarded), 4) << "both rewarded ads are made anew and loaded";
    EXPECT_EQ(w.tower_ad().loads, 1);

    w.game_over();
    w.home().HealUptrue();
    // Looked up after the close, so this is the replacement ad, which starts out not loaded.
    w.tower_ad().has_loaded = true;
    w.ads().TowerReklam();
    // The reward's amount does not set the heal: 10 gives 100 health here, just as 1 does in the
    // restore test.
    w.tower_ad().events.earned_reward(AdReward{10, "heal"});
    EXPECT_EQ(w.home().towerHealth, 100);
    EXPECT_FLOAT_EQ(w.enemy_health(), 990) << "the armed flame ball fires too";
}

// Both flags are armed before each case and both must be cleared, whichever ad the event belongs
// to: the skipped restore ad also disarms the flame ball.
TEST(AdsManager, AFailedOrSkippedAdDisarmsBothRewards) {
    struct Case {
        const char* what;
        // Each case fires one event directly, without showing an ad first, so the disarming
        // depends on the event alone.
        void (*fail)(AdsWorld&);
    };
    const Case cases[] = {
        {"first service fails to show", [](AdsWorld& w) { w.flame_ad().events.failed_to_show("no fill"); }},
        {"second service failed", [](AdsWorld& w) { w.placement.listener->on_finished("efekt", ShowResult::failed); }},
        {"second service skipped", [](AdsWorld& w) { w.placement.listener->on_finished("rewardedVideo", ShowResult::skipped); }},
    };
    for (const Case& c : cases) {
        AdsWorld w;
        w.powers().Flametrue();
        w.home().HealUptrue();
        c.fail(w);
        EXPECT_FALSE(w.powers().flame) << c.what;
        EXPECT_FALSE(w.home().healUpbool) << c.what;
    }
}

TEST(AdsManager, TheRockFiresAsTheFullScreenAdShowsFromEitherService) {
    AdsWorld w;
    w.powers().Stonetrue();
    w.mobile.newest(Kind::interstitial)->has_loaded = true;
    w.ads().ShowGecis();
    EXPECT_EQ(w.mobile.newest(Kind::interstitial)->shows, 1);
    // The rock's first pulse takes 3 from 1000, with no step and no ad event since the request.
    EXPECT_FLOAT_EQ(w.enemy_health(), 997) << "at once, not when the ad ends";

    AdsWorld second;
    second.powers().Stonetrue();
    second.placement.ready.insert("");
    second.ads().ShowGecis();
    EXPECT_EQ(second.placement.shown, std::vector<std::string>{""});
    EXPECT_FLOAT_EQ(second.enemy_health(), 997);
    // The health must stay at 997; a second grant at the end of the ad would take it lower.
    second.placement.listener->on_finished("", ShowResult::finished);
    EXPECT_FLOAT_EQ(second.enemy_health(), 997) << "its end grants nothing more";
}

// No ad is marked loaded and no placement ready, so each of the three requests runs out of
// services.
TEST(AdsManager, WithNoAdAnywhereTheScreenSaysTryAgainLaterForASecondOfGameTime) {
    AdsWorld w;
    w.powers().Stonetrue();
    // Each round waits until the label is empty again, so the next request has to write the
    // message itself.
    for (void (AdsManager::*ask)() : {&AdsManager::ShowGecis, &AdsManager::TowerReklam, &AdsManager::EffectReklam}) {
        (w.ads().*ask)();
        EXPECT_EQ(w.warning(), "Try Again Later");
        // Still shown after 50 steps and gone after 62, which brackets the one second from both
        // sides.
        w.tw.step(50);
        EXPECT_EQ(w.warning(), "Try Again Later");
        w.tw.step(12);
        EXPECT_EQ(w.warning(), "");
    }
    EXPECT_TRUE(w.powers().stone) << "no ad, no rock";

    w.game_over();  // paused: the message waits with the game
    w.ads().TowerReklam();
    // Nearly twice the steps that cleared the message above, but at speed 0 no game time passes.
    w.tw.step(120);
    EXPECT_EQ(w.warning(), "Try Again Later");
}

// The first service shows its banner at once, while the second one's has to wait until that
// service is initialised. Destroying the banner must also end that wait, or a banner would appear
// after it was dismissed.
TEST(AdsManager, TheBannerShowsFromBothServicesAndIsCancelledBeforeTheSecondIsReady) {
    AdsWorld w(false);
    w.ads().RequestBanner();
    FakeAd* banner = w.mobile.newest(Kind::banner);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->loads, 1);
    EXPECT_EQ(banner->shows, 1);
    w.tw.step(60);
    EXPECT_TRUE(w.placement.banners.empty()) << "the second service is not ready yet";
    w.placement.initialized = true;
    // RequestBanner is not called again: the pending request has to notice by itself that the
    // service has become ready.
    w.tw.step(31);
    EXPECT_EQ(w.placement.banners, std::vector<std::string>{"bannerPlacement"});

    AdsWorld cancelled(false);
    cancelled.ads().RequestBanner();
    cancelled.ads().DestroyBanner();
    // The maker keeps this count, so it can still be read after the ad is gone. The null below
    // shows more than destroy() does: an ad leaves the list only when its owner deletes it.
    EXPECT_EQ(cancelled.mobile.destroyed_count(Kind::banner), 1);
    EXPECT_EQ(cancelled.mobile.newest(Kind::banner), nullptr) << "and let go of";
    cancelled.placement.initialized = true;
    cancelled.tw.step(120);
    EXPECT_TRUE(cancelled.placement.banners.empty()) << "no second-service banner later";
}

// Nine events give ten lines, because a loaded rewarded ad writes two, both ending in a space. The
// whole log is compared, so the start of the scene must have written nothing.
TEST(AdsManager, EveryAdEventWritesItsLogLine) {
    AdsWorld w;
    FakeAd& interstitial = *w.mobile.newest(Kind::interstitial);
    interstitial.events.loaded();
    interstitial.events.failed_to_load("no fill");
    interstitial.events.opened();
    interstitial.events.closed();
    interstitial.events.leaving_application();
    w.flame_ad().events.loaded();
    w.flame_ad().events.failed_to_load("timeout");
    w.flame_ad().events.opened();
    w.flame_ad().events.failed_to_show("busy");
    const std::vector<std::string> expected = {
        "HandleAdLoaded event received",
        "HandleFailedToReceiveAd event received with message: no fill",
        "HandleAdOpened event received",
        "HandleAdClosed event received",
        "HandleAdLeavingApplication event received",
        "HandleRewardedAdLoaded event received ",
        "RewardedAdLoaded event received ",
        "HandleRewardedAdFailedToLoad event received with message: timeout",
        "HandleRewardedAdOpening event received",
        "HandleRewardedAdFailedToShow event received with message: busy",
    };
    EXPECT_EQ(w.log(), expected);
}

// Builds its own world instead of an AdsWorld, because the placement service has to outlive it for
// the last check. The service holds a bare pointer to its listener, which would dangle if the
// component went away without clearing it.
TEST(AdsManager, TheSecondServiceStopsReportingToTheBattleWhenItEnds) {
    FakeMobileAds mobile;
    FakePlacementAds placement;
    {
        TestWorld tw{"/nonexistent", nullptr, &mobile, &placement};
        tw.registry.add<AdsManager>();
        tw.load(R"js({"objects": [{"name": "AdsManager", "components": [{"AdsManager": {}}]}]})js");
        tw.step();
        ASSERT_NE(placement.listener, nullptr);
        // Loading another scene ends the AdsManager while the world itself lives on.
        tw.load(R"js({"objects": []})js");  // the next scene
        EXPECT_EQ(placement.listener, nullptr);
    }
    EXPECT_EQ(placement.listener, nullptr);
}

}  // namespace
}  // namespace sg::testing
