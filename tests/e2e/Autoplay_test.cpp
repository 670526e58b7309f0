// A small scripted player on the real battle: it builds and upgrades between waves from a fixed
// plan and plays the first pass of 23 waves; a player who builds nothing loses early. This is how
// the towers' starting stats were chosen (tools/make_scenes.py, TOWER_TUNING).
#include <gtest/gtest.h>

#include <iostream>

#include "tests/e2e/AutoplayPlayer.h"

namespace sg::e2e {
namespace {

TEST(Autoplay, APlayerWhoBuildsSensiblyClearsTheFirstPassAndOneWhoBuildsNothingLoses) {
    AutoplayOutcome built = play_first_pass(true);
    AutoplayOutcome idle = play_first_pass(false);
    std::cout << "[ autoplay ] with towers: " << built.waves_cleared << " waves cleared, home tower at " << built.home_health
              << "\n[ autoplay ] no towers:   " << idle.waves_cleared << " waves cleared, home tower at " << idle.home_health << "\n";
    EXPECT_EQ(built.waves_cleared, 23);
    EXPECT_FALSE(built.lost);
    EXPECT_GT(built.home_health, 0);
    EXPECT_TRUE(idle.lost);
    EXPECT_LT(idle.waves_cleared, 23);
}

}  // namespace
}  // namespace sg::e2e
