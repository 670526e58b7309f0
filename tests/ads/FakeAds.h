#pragma once
// Advertising services a test drives by hand: it decides which ads have loaded and which
// placements are ready, and fires the events a real service would.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/ads.h"

namespace sg::testing {

struct FakeAd final : Ad {
    enum class Kind { banner, interstitial, rewarded };
    Kind kind;
    std::string unit;
    bool has_loaded = false;  // set by the test
    int loads = 0, shows = 0;
    bool destroyed = false;

    FakeAd(Kind k, std::string_view unit_id) : kind(k), unit(unit_id) {}
    void load(const AdRequest&) override { ++loads; }
    bool is_loaded() const override { return has_loaded && !destroyed; }
    void show() override { ++shows; }
    void destroy() override { destroyed = true; }
};

// Keeps every ad it made, newest last; the test reaches them through `made`.
struct FakeMobileAds final : MobileAds {
    std::vector<FakeAd*> made;
    bool initialized = false;

    void initialize(std::function<void()> on_complete) override {
        initialized = true;
        if (on_complete) on_complete();
    }
    std::unique_ptr<Ad> create_banner(std::string_view unit_id, BannerPosition) override { return make(FakeAd::Kind::banner, unit_id); }
    std::unique_ptr<Ad> create_interstitial(std::string_view unit_id) override {
        return make(FakeAd::Kind::interstitial, unit_id);
    }
    std::unique_ptr<Ad> create_rewarded(std::string_view unit_id) override { return make(FakeAd::Kind::rewarded, unit_id); }

    // The newest live ad of a kind, skipping `skip` newer ones of that kind.
    FakeAd* newest(FakeAd::Kind kind, int skip = 0) const {
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            if ((*it)->kind == kind && skip-- == 0) return *it;
        return nullptr;
    }
    int count(FakeAd::Kind kind) const {
        int n = 0;
        for (const FakeAd* ad : made) n += ad->kind == kind;
        return n;
    }

private:
    std::unique_ptr<Ad> make(FakeAd::Kind kind, std::string_view unit_id) {
        auto ad = std::make_unique<FakeAd>(kind, unit_id);
        made.push_back(ad.get());
        return ad;
    }
};

struct FakePlacementAds final : PlacementAds {
    PlacementAdsListener* listener = nullptr;
    bool initialized = false;
    bool initialize_at_once = true;
    std::string game_id;
    bool test_mode = false;
    std::set<std::string> ready;  // "" is the default placement
    std::vector<std::string> shown, banners;

    void set_listener(PlacementAdsListener* l) override { listener = l; }
    void initialize(std::string_view id, bool test) override {
        game_id = id;
        test_mode = test;
        initialized = initialize_at_once;
    }
    bool is_initialized() const override { return initialized; }
    bool is_ready(std::string_view placement) const override { return ready.count(std::string(placement)) > 0; }
    void show(std::string_view placement) override { shown.emplace_back(placement); }
    void show_banner(std::string_view placement) override { banners.emplace_back(placement); }
};

}  // namespace sg::testing
