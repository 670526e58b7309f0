#pragma once
// The advertising services of a device without an ad network (the desktop, headless runs): the
// first service never has an ad to show and says so when one is loaded; the second is ready at
// once and never has a placement ready.
#include "platform/ads.h"

namespace sg {

class NoMobileAds final : public MobileAds {
public:
    void initialize(std::function<void()> on_complete) override;
    std::unique_ptr<Ad> create_banner(std::string_view unit_id, BannerPosition position) override;
    std::unique_ptr<Ad> create_interstitial(std::string_view unit_id) override;
    std::unique_ptr<Ad> create_rewarded(std::string_view unit_id) override;
};

class NoPlacementAds final : public PlacementAds {
public:
    void set_listener(PlacementAdsListener* listener) override { listener_ = listener; }
    void initialize(std::string_view game_id, bool test_mode) override;
    bool is_initialized() const override { return initialized_; }
    bool is_ready(std::string_view) const override { return false; }
    void show(std::string_view placement) override;
    void show_banner(std::string_view) override {}

private:
    PlacementAdsListener* listener_ = nullptr;
    bool initialized_ = false;
};

}  // namespace sg
