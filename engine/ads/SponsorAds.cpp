#include "engine/ads/SponsorAds.h"

#include <string>

#include "engine/ads/SponsorCard.h"
#include "platform/resources.h"
#include "platform/scene.h"

namespace sg {

namespace {

constexpr const char* kCardTemplate = "SponsorCard";

// One ad of the stand-in: loaded as soon as it is asked to load, shown once.
class SponsorAd final : public Ad {
public:
    SponsorAd(SponsorAds& service, bool rewarded) : service_(service), rewarded_(rewarded) {}

    void load(const AdRequest&) override {
        if (destroyed_) return;
        loaded_ = true;
        if (events.loaded) events.loaded();
    }
    bool is_loaded() const override { return loaded_ && !shown_ && !destroyed_; }
    void show() override {
        if (!is_loaded()) return;
        shown_ = true;
        // the card may outlive this ad (a scene that ends takes the card with it, the ad may go
        // first): a closed card then finds nothing to tell
        std::weak_ptr<bool> alive = alive_;
        const bool shown = service_.show_card([this, alive] {
            if (!alive.expired()) finished();
        });
        if (!shown) {
            if (events.failed_to_show) events.failed_to_show("no sponsor card in this game");
            return;
        }
        if (events.opened) events.opened();
    }
    void destroy() override { destroyed_ = true; }

private:
    void finished() {
        if (rewarded_ && events.earned_reward) events.earned_reward(AdReward{1, "sponsor"});
        // the closed handler may let go of this ad; nothing of it is touched after the call
        if (events.closed) {
            auto closed = events.closed;
            closed();
        }
    }

    SponsorAds& service_;
    bool rewarded_;
    bool loaded_ = false;
    bool shown_ = false;
    bool destroyed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The stand-in has no banner: asked to load one, it says so, as a network without a fill would.
class NoBanner final : public Ad {
public:
    void load(const AdRequest&) override {
        if (events.failed_to_load) events.failed_to_load("the stand-in shows no banners");
    }
    bool is_loaded() const override { return false; }
    void show() override {}
    void destroy() override {}
};

}  // namespace

void SponsorAds::initialize(std::function<void()> on_complete) {
    if (on_complete) on_complete();
}

std::unique_ptr<Ad> SponsorAds::create_banner(std::string_view, BannerPosition) { return std::make_unique<NoBanner>(); }

std::unique_ptr<Ad> SponsorAds::create_interstitial(std::string_view) {
    return std::make_unique<SponsorAd>(*this, false);
}

std::unique_ptr<Ad> SponsorAds::create_rewarded(std::string_view) { return std::make_unique<SponsorAd>(*this, true); }

bool SponsorAds::show_card(std::function<void()> on_closed) {
    Object* card_template = scene_.resources().load_template(kCardTemplate);
    if (!card_template) return false;
    Object* card = scene_.spawn(*card_template);
    card->set_name(kCardTemplate);  // found by its own name, not as a copy
    auto* sponsor = card->get<SponsorCard>();
    if (!sponsor) {
        scene_.destroy(*card);
        return false;
    }
    sponsor->on_closed = std::move(on_closed);
    return true;
}

}  // namespace sg
