#pragma once
// The two advertising services, as interfaces. Both deliver their events on the frame loop.
//
// The first service is a mobile ads SDK: banner, full-screen and rewarded ads, each made for an ad
// unit identifier, loaded with a request and shown once loaded. The second is placement-based: it
// is initialised with a game identifier, shows ads by placement name and reports to one listener.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace sg {

// ---- First service ------------------------------------------------------------------------

struct AdRequest {};  // no options

struct AdReward {
    double amount = 0;
    std::string type;
};

// Handlers an ad may call; unset ones are not called.
struct AdEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failed_to_load;
    std::function<void()> opened;  // opening, for rewarded ads
    std::function<void()> closed;
    std::function<void()> leaving_application;
    std::function<void(const AdReward&)> earned_reward;             // rewarded ads only
    std::function<void(const std::string& message)> failed_to_show;  // rewarded ads only
};

class Ad {
public:
    virtual ~Ad() = default;
    AdEvents events;
    virtual void load(const AdRequest& request) = 0;
    virtual bool is_loaded() const = 0;
    virtual void show() = 0;
    virtual void destroy() = 0;
};

enum class BannerPosition { top, bottom };

class MobileAds {
public:
    virtual ~MobileAds() = default;
    virtual void initialize(std::function<void()> on_complete) = 0;
    virtual std::unique_ptr<Ad> create_banner(std::string_view unit_id, BannerPosition position) = 0;
    virtual std::unique_ptr<Ad> create_interstitial(std::string_view unit_id) = 0;
    virtual std::unique_ptr<Ad> create_rewarded(std::string_view unit_id) = 0;
};

// ---- Second service -----------------------------------------------------------------------

enum class ShowResult { failed, skipped, finished };

class PlacementAdsListener {
public:
    virtual ~PlacementAdsListener() = default;
    virtual void on_ready(const std::string& placement) = 0;
    virtual void on_error(const std::string& message) = 0;
    virtual void on_started(const std::string& placement) = 0;
    virtual void on_finished(const std::string& placement, ShowResult result) = 0;
};

class PlacementAds {
public:
    virtual ~PlacementAds() = default;
    virtual void set_listener(PlacementAdsListener* listener) = 0;
    virtual void initialize(std::string_view game_id, bool test_mode) = 0;
    virtual bool is_initialized() const = 0;
    // An empty placement means the service's default one.
    virtual bool is_ready(std::string_view placement = {}) const = 0;
    virtual void show(std::string_view placement = {}) = 0;
    virtual void show_banner(std::string_view placement) = 0;
};

}  // namespace sg
