/*
 * Loads ads from two services, shows whichever has one ready, and turns their events into game
 * effects. The first frame reads the unit ids, requests the interstitial and two rewarded ads, and
 * registers with the second service; the show methods rely on that having happened. Showing tries
 * the first service, then the second, then puts up a warning text. Rewards come back by two paths:
 * the first service through handlers set on each ad, the second through the listener call
 * on_finished. Both end in the same effect and tower components, whose flags are cleared when an
 * ad fails to show or is not finished.
 */
#include "ads/AdsManager.h"

#include <cstdio>

#include "enemies/TowerHealth.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "platform/settings.h"
#include "platform/time.h"
#include "powers/EffectsInstantiator.h"

namespace sg {

namespace {

constexpr float kWarningSeconds = 1.0f;
// Seconds between polls: a service that becomes ready 1.2 s into the wait is noticed at the check
// near 1.5 s.
constexpr float kInitialisedCheckSeconds = 0.5f;
constexpr float kNormalSpeed = 1;
constexpr const char* kTryAgain = "Try Again Later";

}  // namespace

// A copy is not the one the second service reports to, and the ads stay with the original.
AdsManager::AdsManager(const AdsManager& other)
    : Component(other),
      warning(other.warning),
      rewardAdId(other.rewardAdId),
      towerHealth(other.towerHealth),
      effectsInstantiator(other.effectsInstantiator),
      placementId(other.placementId),
      gameId(other.gameId),
      testMode(other.testMode),
      towercan(other.towercan),
      alevefekt(other.alevefekt),
      gameOverPanel(other.gameOverPanel) {}

AdsManager::~AdsManager() {
    // the service outlives the scene: it must not report to a component that is gone
    if (listening_to_) listening_to_->set_listener(nullptr);
}

void AdsManager::on_first_frame() {
    const Settings& settings = scene().settings();
    banner_unit_ = settings.text("ads.banner_unit");
    interstitial_unit_ = settings.text("ads.interstitial_unit");
    // An id already set on the component wins; the settings only fill an empty one. This must come
    // before prepare_rewarded, which takes the id.
    if (rewardAdId.empty()) rewardAdId = settings.text("ads.rewarded_unit");
    if (gameId.empty()) gameId = settings.text("ads.game_id");

    scene().mobile_ads().initialize([] {});
    request_interstitial();
    effectRewardedAd = prepare_rewarded(rewardAdId);
    towerHealthRewardedAd = prepare_rewarded(rewardAdId);
    if (Object* manager = scene().find("GameManager")) effectsInstantiator = manager->get<EffectsInstantiator>();
    if (Object* finish = scene().find("Finish")) towerHealth = finish->get<TowerHealth>();

    PlacementAds& second = scene().placement_ads();
    // Register before initialize, so that no report made during the start-up is missed.
    second.set_listener(this);
    listening_to_ = &second;
    second.initialize(gameId, testMode);
}

// Handlers reach the component through a checked handle: an event for an ad whose scene has ended
// finds nothing to change.
void AdsManager::attach_plain_handlers(Ad& ad) {
    Ref<AdsManager> self(this);
    // The handlers keep their own copy of this lambda, and with it the handle, because they run
    // long after this function has returned.
    auto log = [self](const std::string& line) {
        if (AdsManager* me = self.get()) me->scene().log().line(line);
    };
    ad.events.loaded = [log] { log("HandleAdLoaded event received"); };
    ad.events.failed_to_load = [log](const std::string& message) {
        log("HandleFailedToReceiveAd event received with message: " + message);
    };
    ad.events.opened = [log] { log("HandleAdOpened event received"); };
    ad.events.closed = [log] { log("HandleAdClosed event received"); };
    ad.events.leaving_application = [log] { log("HandleAdLeavingApplication event received"); };
}

void AdsManager::request_interstitial() {
    if (interstitial) interstitial->destroy();
    interstitial = scene().mobile_ads().create_interstitial(interstitial_unit_);
    // Handlers go on before load, otherwise an early loaded or failed event would find nobody
    // listening.
    attach_plain_handlers(*interstitial);
    interstitial->load(AdRequest{});
}

// Builds a rewarded ad, wires its events and starts loading it; the caller stores the result. The
// handlers capture only the component's handle, never the ad itself, so an ad does not keep itself
// alive through its own events.
std::shared_ptr<Ad> AdsManager::prepare_rewarded(const std::string& unit_id) {
    std::shared_ptr<Ad> ad = scene().mobile_ads().create_rewarded(unit_id);
    Ref<AdsManager> self(this);
    auto log = [self](const std::string& line) {
        if (AdsManager* me = self.get()) me->scene().log().line(line);
    };
    ad->events.loaded = [log] {
        log("HandleRewardedAdLoaded event received ");
        log("RewardedAdLoaded event received ");
    };
    ad->events.failed_to_load = [log](const std::string& message) {
        log("HandleRewardedAdFailedToLoad event received with message: " + message);
    };
    ad->events.opened = [log] { log("HandleRewardedAdOpening event received"); };
    ad->events.earned_reward = [self](const AdReward& reward) {
        if (AdsManager* me = self.get()) me->HandleUserEarnedReward(reward);
    };
    ad->events.failed_to_show = [self](const std::string& message) {
        if (AdsManager* me = self.get()) me->HandleRewardedAdFailedToShow(message);
    };
    ad->events.closed = [self] {
        if (AdsManager* me = self.get()) me->HandleRewardedAdClosed();
    };
    ad->load(AdRequest{});
    return ad;
}

void AdsManager::RequestBanner() {
    if (bannerView) bannerView->destroy();
    bannerView = scene().mobile_ads().create_banner(banner_unit_, BannerPosition::top);
    attach_plain_handlers(*bannerView);
    bannerView->load(AdRequest{});
    bannerView->show();
    // A second request would otherwise leave two waits running, each calling show_banner at its
    // end.
    stop_routine(banner_wait_);
    banner_wait_ = start_routine(ShowBannerWhenInitialized());
}

void AdsManager::DestroyBanner() {
    if (bannerView) {
        bannerView->destroy();
        bannerView.reset();
    }
    // Stops a wait still polling, so that the second service's banner does not appear after the
    // player's banner was taken down.
    stop_routine(banner_wait_);
}

// Checks before the first wait, so an already initialized service shows its banner without delay.
Routine AdsManager::ShowBannerWhenInitialized() {
    while (!scene().placement_ads().is_initialized()) co_await wait_seconds(kInitialisedCheckSeconds);
    scene().placement_ads().show_banner(placementId);
}

void AdsManager::ShowGecis() {
    if (interstitial && interstitial->is_loaded()) {
        interstitial->show();
    } else if (scene().placement_ads().is_ready()) {
        scene().placement_ads().show();
    } else {
        start_routine(Warning());
        // With no ad to show there is no rock either: only the two branches above reach it.
        return;
    }
    // the rock falls as the ad shows, watched to the end or not
    if (effectsInstantiator) effectsInstantiator->Rock();
}

// A null or still loading ad falls through to the second service, which is asked about this
// placement in particular. Nothing is granted here; the reward waits for the earned or finished
// event.
void AdsManager::show_rewarded(const std::shared_ptr<Ad>& ad, const std::string& placement) {
    if (ad && ad->is_loaded()) ad->show();
    else if (scene().placement_ads().is_ready(placement)) scene().placement_ads().show(placement);
    else start_routine(Warning());
}

void AdsManager::TowerReklam() { show_rewarded(towerHealthRewardedAd, towercan); }

void AdsManager::EffectReklam() { show_rewarded(effectRewardedAd, alevefekt); }

Routine AdsManager::Warning() {
    if (warning) warning->text = kTryAgain;
    co_await wait_seconds(kWarningSeconds);
    // The label may have gone during the wait, so the handle is checked again.
    if (warning) warning->text.clear();
}

void AdsManager::restore_home_tower() {
    if (towerHealth) towerHealth->HealUp();
    // A lost battle stands at speed 0, so healing alone would leave it frozen behind its panel.
    scene().time().set_speed(kNormalSpeed);
    if (gameOverPanel) gameOverPanel->set_active(false);
}

// Clears both flags, whichever ad was meant, so that an unwatched ad leaves nothing armed for a
// later reward to pay out.
void AdsManager::disarm() {
    if (effectsInstantiator) effectsInstantiator->flame = false;
    if (towerHealth) towerHealth->healUpbool = false;
}

// Both rewarded ads pay out here: the arming flags alone decide what is granted.
void AdsManager::HandleUserEarnedReward(const AdReward& reward) {
    char amount[64];
    // %g drops trailing zeros: 10 is logged as "10" and 0.5 as "0.5".
    std::snprintf(amount, sizeof amount, "%g", reward.amount);
    scene().log().line("HandleRewardedAdRewarded event received for " + std::string(amount) + " " + reward.type);
    if (effectsInstantiator) effectsInstantiator->Flame();
    restore_home_tower();
}

void AdsManager::HandleRewardedAdFailedToShow(const std::string& message) {
    scene().log().line("HandleRewardedAdFailedToShow event received with message: " + message);
    disarm();
}

void AdsManager::HandleRewardedAdClosed() {
    scene().log().line("HandleRewardedAdClosed event received");
    // the closed ads stay alive until this handler, which one of them is running, has returned
    std::shared_ptr<Ad> effect = effectRewardedAd, tower = towerHealthRewardedAd;
    // The event does not say which ad closed, so both are replaced by freshly loading ones.
    effectRewardedAd = prepare_rewarded(rewardAdId);
    towerHealthRewardedAd = prepare_rewarded(rewardAdId);
    // Overwriting the array releases the pair kept from the previous close, so at most two retired
    // ads are held at a time.
    retired_ = {effect, tower};
}

void AdsManager::on_ready(const std::string&) {}
void AdsManager::on_error(const std::string&) {}
void AdsManager::on_started(const std::string&) {}

// Unlike the first service's reward, the placement picks the effect: with the default names
// "efekt" fires the flame and "rewardedVideo" restores the tower. Any result but finished grants
// nothing and disarms, whatever the placement.
void AdsManager::on_finished(const std::string& placement, ShowResult result) {
    if (result != ShowResult::finished) {
        disarm();
        return;
    }
    if (placement == alevefekt) {
        if (effectsInstantiator) effectsInstantiator->Flame();
    } else if (placement == towercan) {
        restore_home_tower();
    }
    // the default placement the rock used grants nothing more
}

// Lists the same ten fields the copy constructor carries over; a new configurable field belongs in
// both places.
void AdsManager::describe(Fields<AdsManager>& f) {
    f.field("warning", &AdsManager::warning);
    f.field("rewardAdId", &AdsManager::rewardAdId);
    f.field("towerHealth", &AdsManager::towerHealth);
    f.field("effectsInstantiator", &AdsManager::effectsInstantiator);
    f.field("placementId", &AdsManager::placementId);
    f.field("gameId", &AdsManager::gameId);
    f.field("testMode", &AdsManager::testMode);
    f.field("towercan", &AdsManager::towercan);
    f.field("alevefekt", &AdsManager::alevefekt);
    f.field("gameOverPanel", &AdsManager::gameOverPanel);
    f.operation("RequestBanner", &AdsManager::RequestBanner);
    f.operation("DestroyBanner", &AdsManager::DestroyBanner);
    f.operation("ShowGecis", &AdsManager::ShowGecis);
    f.operation("TowerReklam", &AdsManager::TowerReklam);
    f.operation("EffectReklam", &AdsManager::EffectReklam);
}

SG_COMPONENT(AdsManager)

}  // namespace sg
