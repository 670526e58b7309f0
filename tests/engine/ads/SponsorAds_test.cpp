// The stand-in ad service on a small card of its own: ads ready at once, the card over the scene
// with the battle held behind it, the skip offered only after its seconds, the payout of a
// rewarded ad when the card closes (skipped or run out), nothing pressed beneath the card, and a
// game without a card.
#include "engine/ads/SponsorAds.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ads/SponsorCard.h"
#include "platform/ui.h"
#include "tests/engine/Probe.h"
#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

namespace fs = std::filesystem;

// The card: a modal canvas over the whole screen, its countdown and its skip button.
const char* kCard = R"js({"object": {"name": "SponsorCard", "components": [
    {"Canvas": {"sort_order": 100, "modal": true}},
    {"SponsorCard": {"skipAfter": 3, "closeAfter": 6, "countdown": {"object": "Backdrop/Countdown"},
                     "skipButton": {"object": "Backdrop/Skip"}}}], "children": [
    {"name": "Backdrop", "components": [{"ScreenRect": {"anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]}},
                                        {"Image": {}}], "children": [
        {"name": "Countdown", "components": [{"ScreenRect": {}}, {"Label": {}}]},
        {"name": "Skip", "components": [{"ScreenRect": {"anchored_position": [300, -180], "size_delta": [100, 40]}},
                                        {"Image": {}}, {"Button": {"on_click": [{"target": {"object": "."}, "operation": "SponsorCard.Skip"}]}}]}]}]}})js";

// A battle's canvas with one button, and a scene object to press, both under where the card goes.
const char* kScene = R"js({"objects": [
    {"name": "Camera", "position": [0, 0, -10], "components": [{"Camera": {}}]},
    {"name": "Crate", "components": [{"BoxCollider": {"size": [4, 4, 4]}}, {"Probe": {"label": "crate"}}]},
    {"name": "Canvas", "components": [{"Canvas": {}}], "children": [
        {"name": "Pause", "components": [{"ScreenRect": {"size_delta": [100, 40]}}, {"Image": {}},
                                         {"Button": {"on_click": [{"target": {"object": "Crate"}, "operation": "Probe.Bump"}]}}]}]}
]})js";

// Puts the card template on disk in a temporary folder and removes the folder again when the scope
// ends. The process id in the name keeps test processes that run at the same time apart. Within
// one process the path is the same for each test, so one CardFolder must be gone before the next
// is built. Tests declare it before the SponsorWorld that reads from it, so the folder outlives
// that world.
struct CardFolder {
    CardFolder() : dir(fs::temp_directory_path() / ("spireguard-sponsor-" + std::to_string(::getpid()))) {
        fs::create_directories(dir);
        std::ofstream(dir / "SponsorCard.template.json") << kCard;
    }
    ~CardFolder() { fs::remove_all(dir); }
    fs::path dir;
};

// What the game hears from one ad, in order.
struct Heard {
    std::vector<std::string> events;
    // The callbacks hold a pointer to this Heard, so it has to stay at its address and be alive
    // whenever the ad reports. Attach before load, or the "loaded" entry is missed.
    void attach(Ad& ad) {
        ad.events.loaded = [this] { events.push_back("loaded"); };
        ad.events.opened = [this] { events.push_back("opened"); };
        ad.events.earned_reward = [this](const AdReward& reward) { events.push_back("reward " + reward.type); };
        ad.events.failed_to_show = [this](const std::string&) { events.push_back("failed to show"); };
        ad.events.closed = [this] { events.push_back("closed"); };
    }
};

// Registration comes before load because the scene text names Probe, and the card template names
// SponsorCard when an ad is shown. The member order matters too: ads is built from *tw.world, so
// tw has to be declared first.
struct SponsorWorld {
    explicit SponsorWorld(const fs::path& resources) : tw(resources), ads(*tw.world) {
        tw.registry.add<SponsorCard>();
        tw.registry.add<Probe>();
        tw.load(kScene);
        tw.step();
    }
    Object* card() { return tw.world->find("SponsorCard"); }
    float speed() { return tw.world->time().speed(); }
    // Turns seconds into whole steps at 60 a second. The added half rounds to the nearest step:
    // 2.2 gives about 132.5, cut to 132, where a bare product just under 132 would lose a step.
    void seconds(float s) { tw.step(static_cast<int>(s * 60 + 0.5f)); }
    TestWorld tw;
    SponsorAds ads;
};

TEST(SponsorAds, ARewardedAdShowsTheCardHoldsTheBattleAndPaysOutWhenSkippedAfterItsSeconds) {
    CardFolder folder;
    SponsorWorld w(folder.dir);
    // A speed other than 1, so that the last check can tell a restored speed from one merely reset
    // to normal.
    w.tw.world->time().set_speed(3);
    std::unique_ptr<Ad> ad = w.ads.create_rewarded("any unit");
    Heard heard;
    heard.attach(*ad);
    ad->load(AdRequest{});
    ASSERT_TRUE(ad->is_loaded()) << "ready at once, with no network";

    ad->show();
    ASSERT_NE(w.card(), nullptr);
    EXPECT_EQ(w.speed(), 0) << "the battle holds behind the card";
    EXPECT_FALSE(ad->is_loaded()) << "an ad is shown once";
    w.seconds(1.2f);
    EXPECT_EQ(w.tw.world->find("SponsorCard/Backdrop/Skip"), nullptr) << "no skip yet";
    // 1.2 of the 3 seconds have passed; the remaining 1.8 is shown rounded up to 2.
    EXPECT_EQ(w.tw.world->find("SponsorCard/Backdrop/Countdown")->get<Label>()->text, "Skip in 2 s");
    // Calls the operation directly, past the button that is not up yet, so the card itself has to
    // refuse an early skip.
    w.card()->get<SponsorCard>()->Skip();
    w.tw.step();
    ASSERT_NE(w.card(), nullptr) << "a skip before its time does nothing";
    EXPECT_EQ(heard.events, (std::vector<std::string>{"loaded", "opened"}));

    // 72 steps, then 1, then 132 make 205, about 3.4 seconds: past skipAfter at 3 and well short
    // of closeAfter at 6, so the close that follows can come from nothing but the tap.
    w.seconds(2.2f);
    Object* skip = w.tw.world->find("SponsorCard/Backdrop/Skip");
    ASSERT_NE(skip, nullptr) << "the skip is offered after three seconds";
    w.tw.world->tap(*skip);
    w.tw.step();
    w.tw.step();
    EXPECT_EQ(w.card(), nullptr);
    // The whole list is compared, so the order counts as well: the reward is heard before the
    // close, and each event once.
    EXPECT_EQ(heard.events, (std::vector<std::string>{"loaded", "opened", "reward sponsor", "closed"}));
    EXPECT_EQ(w.speed(), 3) << "the battle goes on at its own speed";
}

TEST(SponsorAds, AFullScreenAdRunsOutByItselfOverAPausedGameAndPaysNothing) {
    CardFolder folder;
    SponsorWorld w(folder.dir);
    // With game time already stopped, a countdown that ran on game time would not end. The speed
    // must also still be 0 afterwards, not switched back to 1 by the closing card.
    w.tw.world->time().set_speed(0);  // under the game-over panel
    std::unique_ptr<Ad> ad = w.ads.create_interstitial("any unit");
    Heard heard;
    heard.attach(*ad);
    ad->load(AdRequest{});
    ad->show();
    // 348 steps, then 30 more, put the two looks at 5.8 and 6.3 seconds, on either side of
    // closeAfter at 6.
    w.seconds(5.8f);
    ASSERT_NE(w.card(), nullptr);
    w.seconds(0.5f);
    EXPECT_EQ(w.card(), nullptr) << "closed after six seconds of real time";
    EXPECT_EQ(heard.events, (std::vector<std::string>{"loaded", "opened", "closed"}));
    EXPECT_EQ(w.speed(), 0);
}

TEST(SponsorAds, WhileTheCardIsUpNothingBeneathItIsPressed) {
    CardFolder folder;
    SponsorWorld w(folder.dir);
    // The crate gathers two separate kinds of evidence. The Pause button's click runs Probe.Bump
    // on it, seen in count, while a press on the crate itself is looked for in the journal as
    // "press crate".
    Probe& crate = *w.tw.object("Crate").get<Probe>();
    std::unique_ptr<Ad> ad = w.ads.create_rewarded("any unit");
    ad->load(AdRequest{});
    ad->show();
    w.tw.step();
    auto presses = [] { return std::count(journal().begin(), journal().end(), "press crate"); };
    // The journal is reached through a free function and not through this world, so entries from
    // before this point are dropped before counting.
    journal().clear();
    // a player's taps where the button and the crate are drawn, and a script's taps on each by name
    for (bool by_name : {false, true}) {
        SCOPED_TRACE(by_name ? "tapped by name" : "tapped where drawn");
        for (const char* beneath : {"Canvas/Pause", "Crate"}) {
            Object& target = w.tw.object(beneath);
            if (by_name) w.tw.world->tap(target);
            else w.tw.world->input().pointer_down(w.tw.world->screen_position_of(target));
            w.tw.step();
            // Down and up fall in separate steps, as with a real finger, so each is seen by a step
            // of its own.
            if (!by_name) w.tw.world->input().pointer_up(w.tw.world->screen_position_of(target));
            w.tw.step();
        }
        EXPECT_EQ(crate.count, 0) << "the button beneath stays unpressed";
        EXPECT_EQ(presses(), 0) << "the crate beneath stays unpressed";
    }
    // Together with the 9 steps already taken this makes 369, past the 360 at which the card
    // closes by itself.
    w.seconds(6);
    ASSERT_EQ(w.card(), nullptr);
    // The control: the same tap by name now gets through, which shows that the zeros above came
    // from the card and not from taps that could not work at all.
    w.tw.world->tap(w.tw.object("Crate"));
    w.tw.step();
    EXPECT_EQ(presses(), 1) << "once the card is gone the scene is pressed again";
}

TEST(SponsorAds, WithoutACardInTheGameARewardedAdFailsToShow) {
    // No template can be read from this folder. Loading still succeeds, since it does not need the
    // card; the lack shows up at show, which reports the failure at once, without "opened" or
    // "closed" and without a step in between.
    SponsorWorld w("/nonexistent");
    std::unique_ptr<Ad> ad = w.ads.create_rewarded("any unit");
    Heard heard;
    heard.attach(*ad);
    ad->load(AdRequest{});
    ad->show();
    EXPECT_EQ(heard.events, (std::vector<std::string>{"loaded", "failed to show"}));
    EXPECT_EQ(w.card(), nullptr);
}

}  // namespace
}  // namespace sg::testing
