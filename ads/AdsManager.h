#pragma once
// The battle's advertisements: banner, full-screen and rewarded ads from the first service, the
// second service as the fallback, and the rewards they carry: the home tower restored, the flame
// ball fired (rewarded ads) and the rock fired when a full-screen ad is shown. Each reward needs
// its arming flag; with no ad at all the screen says "Try Again Later" for a second.
#include <array>
#include <memory>
#include <string>

#include "platform/ads.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace sg {

class EffectsInstantiator;
class TowerHealth;

class AdsManager : public Component, public PlacementAdsListener {
public:
    AdsManager() = default;
    AdsManager(const AdsManager& other);  // a copy starts unregistered, with no ads of its own
    AdsManager& operator=(const AdsManager&) = delete;
    ~AdsManager() override;

    Ref<Label> warning;                        // where "Try Again Later" shows
    std::shared_ptr<Ad> bannerView;
    std::shared_ptr<Ad> effectRewardedAd;      // for the flame ball
    std::shared_ptr<Ad> towerHealthRewardedAd;  // for the home tower's restore
    std::shared_ptr<Ad> interstitial;
    std::string rewardAdId;                    // the rewarded ads' unit, from the settings
    Ref<TowerHealth> towerHealth;              // on "Finish"
    Ref<EffectsInstantiator> effectsInstantiator;  // on "GameManager"
    std::string placementId = "bannerPlacement";   // the second service's banner
    std::string gameId;                        // the second service's game, from the settings
    bool testMode = false;
    std::string towercan = "rewardedVideo";    // the second service's placement for the restore
    std::string alevefekt = "efekt";           // and for the flame ball
    ObjectRef gameOverPanel;

    void on_first_frame() override;

    void RequestBanner();
    void DestroyBanner();
    void ShowGecis();
    void TowerReklam();
    void EffectReklam();

    Routine ShowBannerWhenInitialized();
    Routine Warning();

    // The first service's rewarded-ad events.
    void HandleUserEarnedReward(const AdReward& reward);
    void HandleRewardedAdFailedToShow(const std::string& message);
    void HandleRewardedAdClosed();

    // The second service's notifications.
    void on_ready(const std::string& placement) override;
    void on_error(const std::string& message) override;
    void on_started(const std::string& placement) override;
    void on_finished(const std::string& placement, ShowResult result) override;

    static const TypeInfo& static_type();
    static void describe(Fields<AdsManager>& f);

private:
    void request_interstitial();
    std::shared_ptr<Ad> prepare_rewarded(const std::string& unit_id);
    void attach_plain_handlers(Ad& ad);
    void show_rewarded(const std::shared_ptr<Ad>& ad, const std::string& placement);
    void restore_home_tower();
    void disarm();

    std::string banner_unit_;
    std::string interstitial_unit_;
    PlacementAds* listening_to_ = nullptr;  // the second service this component told to report to it
    RoutineHandle banner_wait_{};
    std::array<std::shared_ptr<Ad>, 2> retired_;  // the last closed rewarded ads, kept past their own event
};

}  // namespace sg
