// The views of the View button on the real battle: the follow camera follows the wave however the
// player comes to it, and the showcase is one more view that runs only while it is picked.
#include <gtest/gtest.h>

#include <string>

#include "platform/camera.h"
#include "tests/e2e/InProcessBattle.h"

namespace sg::e2e {
namespace {

// A returning player's battle inside the test process, with shortcuts for the view on screen and
// the wave's first enemy.
struct ViewBattle : InProcessBattle {
    explicit ViewBattle(const fs::path& save) : InProcessBattle(save, Player::returning, 5) {}
    std::string current() {
        Camera* camera = world().current_camera();
        // No current camera gives an empty name, so a comparison fails with a readable message
        // instead of a crash.
        return camera ? camera->object().name() : "";
    }
    // The enemy must exist when this is called, so the test asserts that Enemy(0) is shown first.
    Object& lead_enemy() { return *world().find("AllEnemies/Enemy(0)"); }
};

TEST(Views, TheFollowCameraFollowsTheWaveWhenPickedDuringItOrBeforeIt) {
    for (bool picked_before_the_wave : {false, true}) {
        SCOPED_TRACE(picked_before_the_wave ? "picked before the start" : "picked during the wave");
        // Folder and battle are made anew in each round, so the second round does not begin with a
        // wave already under way.
        SaveFolder folder("follow");
        ViewBattle battle(folder.save());
        if (picked_before_the_wave) {
            battle.tap("Canvas/CamBut");
            battle.run_seconds(1);
        }
        battle.tap("Canvas/StartBut");
        battle.run_seconds(2);
        if (!picked_before_the_wave) battle.tap("Canvas/CamBut");
        // In both rounds the camera gets this second to reach the enemy before its position is
        // read.
        battle.run_seconds(1);
        ASSERT_EQ(battle.current(), "Camera (1)");
        ASSERT_TRUE(battle.shown("AllEnemies/Enemy(0)"));
        const vec3 camera = battle.world().find("Cameras/Camera (1)")->position();
        // The camera has to be within 0.05 of a point 0.3 above the enemy. Both positions are read
        // after the same frame, so the enemy's own movement adds no error.
        EXPECT_NEAR(glm::distance(camera, battle.lead_enemy().position() + vec3(0, 0.3f, 0)), 0, 0.05f)
            << "just above the first enemy of the wave";
    }
}

TEST(Views, TheShowcaseIsTheFourthViewAndRunsOnlyWhilePicked) {
    SaveFolder folder("showcase");
    ViewBattle battle(folder.save());
    // From Camera (0) one press gives Camera (1), and the third gives the showcase; the fourth
    // below closes the round. A new view changes these counts.
    for (int press = 0; press < 3; ++press) battle.tap("Canvas/CamBut");
    EXPECT_EQ(battle.current(), "Shot (5)") << "before the first wave: the whole field";

    battle.tap("Canvas/CamBut");
    EXPECT_EQ(battle.current(), "Camera (0)") << "the fourth press comes back to the battle's own view";
    battle.tap("Canvas/StartBut");
    battle.run_seconds(3);
    EXPECT_EQ(battle.current(), "Camera (0)") << "the show never takes the screen unasked";
    // hidden with its group while another view is picked
    Object& first_shot = *battle.world().find_any("Cameras/Showcase/Shot (0)");
    // Copied by value, since the shot itself moves once the show runs and the copy is what it is
    // compared with.
    const vec3 resting = first_shot.position();

    for (int press = 0; press < 3; ++press) battle.tap("Canvas/CamBut");
    battle.run_seconds(1);
    EXPECT_EQ(battle.current(), "Shot (0)") << "picked during a wave, the show begins";
    EXPECT_GT(first_shot.position().x, resting.x) << "with its first fly-over";
    // Long enough for the first shot to end; which shot follows is left open.
    battle.run_seconds(20);
    EXPECT_NE(battle.current(), "Shot (0)") << "and goes on to its next shots";

    battle.tap("Canvas/CamBut");
    EXPECT_EQ(battle.current(), "Camera (0)");
}

}  // namespace
}  // namespace sg::e2e
