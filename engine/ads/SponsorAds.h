#pragma once
// The stand-in ad service of a device without an ad network (the desktop, headless runs), chosen
// by the setting "ads.stand_in": every full-screen and rewarded ad is ready at once and shows the
// game's own sponsor card (the template "SponsorCard"); a rewarded one pays out when the card
// closes. Nothing goes over the network and nothing is recorded. It shows no banners.
#include <memory>

#include "platform/ads.h"

namespace sg {

class Scene;

class SponsorAds final : public MobileAds {
public:
    explicit SponsorAds(Scene& scene) : scene_(scene) {}

    void initialize(std::function<void()> on_complete) override;
    std::unique_ptr<Ad> create_banner(std::string_view unit_id, BannerPosition position) override;
    std::unique_ptr<Ad> create_interstitial(std::string_view unit_id) override;
    std::unique_ptr<Ad> create_rewarded(std::string_view unit_id) override;

    // Puts the card over the current scene; false when the game has no card to show.
    bool show_card(std::function<void()> on_closed);

private:
    Scene& scene_;
};

}  // namespace sg
