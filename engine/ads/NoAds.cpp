/*
 * Stands in for an ad network by answering each call on the spot: set-up succeeds, while loading
 * an ad or showing a placement reports the same error text.
 */
#include "engine/ads/NoAds.h"

#include <string>

namespace sg {

namespace {

const std::string kNoNetwork = "no ad network on this device";

class NoAd final : public Ad {
public:
    void load(const AdRequest&) override {
        // Runs inside load itself, so the handler must be set beforehand, and one that retries
        // directly would recurse without end.
        if (events.failed_to_load) events.failed_to_load(kNoNetwork);
    }
    bool is_loaded() const override { return false; }
    void show() override {}
    void destroy() override {}
};

}  // namespace

void NoMobileAds::initialize(std::function<void()> on_complete) {
    if (on_complete) on_complete();
}

std::unique_ptr<Ad> NoMobileAds::create_banner(std::string_view, BannerPosition) { return std::make_unique<NoAd>(); }
std::unique_ptr<Ad> NoMobileAds::create_interstitial(std::string_view) { return std::make_unique<NoAd>(); }
std::unique_ptr<Ad> NoMobileAds::create_rewarded(std::string_view) { return std::make_unique<NoAd>(); }

void NoPlacementAds::initialize(std::string_view, bool) { initialized_ = true; }

// Nothing is ready, so a show is an error the listener hears about.
void NoPlacementAds::show(std::string_view) {
    // Reported whether or not initialize has run; with no listener set, the call does nothing.
    if (listener_) listener_->on_error(kNoNetwork);
}

}  // namespace sg
