#pragma once
// Advertising services a test drives by hand: it decides which ads have loaded and which
// placements are ready, and fires the events a real service would.
#include <memory>
#include <set>
#include <string>
#include <algorithm>
#include <vector>

#include "platform/ads.h"

namespace sg::testing {

struct FakeMobileAds;

// An ad the game owns; while it lives, its maker lists it, so the test reaches it there.
struct FakeAd final : Ad {
    enum class Kind { banner, interstitial, rewarded };
    FakeMobileAds& maker;
    Kind kind;
    std::string unit;
    bool has_loaded = false;  // set by the test
    int loads = 0, shows = 0;
    bool destroyed = false;

    FakeAd(FakeMobileAds& m, Kind k, std::string_view unit_id) : maker(m), kind(k), unit(unit_id) {}
    ~FakeAd() override;
    void load(const AdRequest&) override { ++loads; }
    bool is_loaded() const override { return has_loaded && !destroyed; }
    void show() override { ++shows; }
    void destroy() override;
};

// Lists the ads it made that still exist, newest last, and counts the ones destroyed by kind.
struct FakeMobileAds final : MobileAds {
    std::vector<FakeAd*> made;
    int destroyed[3] = {0, 0, 0};
    int created[3] = {0, 0, 0};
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
    // How many of a kind were ever made.
    int count(FakeAd::Kind kind) const { return created[static_cast<int>(kind)]; }
    int destroyed_count(FakeAd::Kind kind) const { return destroyed[static_cast<int>(kind)]; }

private:
    std::unique_ptr<Ad> make(FakeAd::Kind kind, std::string_view unit_id) {
        auto ad = std::make_unique<FakeAd>(*this, kind, unit_id);
        made.push_back(ad.get());
        ++created[static_cast<int>(kind)];
        return ad;
    }
};

inline FakeAd::~FakeAd() { std::erase(maker.made, this); }
inline void FakeAd::destroy() {
    if (!destroyed) ++maker.destroyed[static_cast<int>(kind)];
    destroyed = true;
}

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
