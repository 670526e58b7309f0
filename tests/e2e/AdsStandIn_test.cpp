// The ads of a device without an ad network, through the headless runner on the real battle: by
// default the game's own sponsor card stands in for the advertisement and the flame ball it pays
// for falls once the card is skipped; with the stand-in set to "none" there is no ad at all and the
// game says "Try Again Later".
#include <cstdlib>
#include <fstream>

#include "tests/e2e/RunGame.h"

namespace sg::e2e {
namespace {

class AdsStandIn : public GameRun {
protected:
    // The player's own settings file for this run only ("" for none).
    int run_with_settings(const std::string& settings, const std::string& script) {
        const fs::path config = dir / "config";
        fs::create_directories(config / "spireguard");
        if (!settings.empty()) std::ofstream(config / "spireguard" / "settings.json") << settings;
        const char* before = std::getenv("XDG_CONFIG_HOME");
        const std::string kept = before ? before : "";
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        const int code = run("--scene 1 --seconds 6", script);
        if (before) ::setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
        else ::unsetenv("XDG_CONFIG_HOME");
        return code;
    }
    bool flame_armed(const Dump& d) { return d.field("GameManager", "EffectsInstantiator", "flame").get<bool>(); }
};

constexpr const char* kFlameThenSkip =
    "0.5 press Canvas/StartBut\n"
    "1.0 press Canvas/FireBut\n"
    "1.5 dump card.json\n"
    "4.5 press SponsorCard/Backdrop/Skip\n"
    "5.0 dump after.json\n";

TEST_F(AdsStandIn, TheSponsorCardStandsInForTheAdAndTheFlameBallFallsOnceItIsSkipped) {
    ASSERT_EQ(run_with_settings("", kFlameThenSkip), 0) << errors;
    Dump card = dump("card.json");
    EXPECT_TRUE(card.shown("SponsorCard"));
    EXPECT_FALSE(card.shown("SponsorCard/Backdrop/Skip")) << "no skip in the first seconds";
    EXPECT_EQ(card.json["speed"], 0) << "the battle holds behind the card";
    EXPECT_TRUE(flame_armed(card)) << "not paid yet";

    Dump after = dump("after.json");
    EXPECT_EQ(after.object("SponsorCard"), nullptr);
    EXPECT_FALSE(flame_armed(after)) << "the flame ball has fallen";
    EXPECT_EQ(after.field("Canvas/FireBut", "Image", "fill_amount").get<float>() > 0.9f, true) << "and cools down";
    EXPECT_EQ(after.json["speed"], 1);
    EXPECT_EQ(after.field("Canvas/AdWarning", "Label", "text"), "");
}

TEST_F(AdsStandIn, WithTheStandInSetToNoneThereIsNoAdAndTheGameSaysTryAgainLater) {
    ASSERT_EQ(run_with_settings(R"({"ads.stand_in": "none"})",
                                "0.5 press Canvas/StartBut\n1.0 press Canvas/FireBut\n1.3 dump none.json\n"),
              0)
        << errors;
    Dump none = dump("none.json");
    EXPECT_EQ(none.object("SponsorCard"), nullptr);
    EXPECT_EQ(none.field("Canvas/AdWarning", "Label", "text"), "Try Again Later");
    EXPECT_TRUE(flame_armed(none)) << "nothing was paid, nothing fell";
    EXPECT_EQ(none.json["speed"], 1);
}

TEST_F(AdsStandIn, AStandInTheGameDoesNotKnowIsRefusedNamingTheSetting) {
    EXPECT_EQ(run_with_settings(R"({"ads.stand_in": "network"})", "0.5 quit\n"), 2);
    EXPECT_NE(errors.find("ads.stand_in"), std::string::npos) << errors;
}

}  // namespace
}  // namespace sg::e2e
