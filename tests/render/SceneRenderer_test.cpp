// What the scene renderer leaves out to spare a software rasteriser: back faces (also of mirrored
// objects), objects outside the view, facets too small to see, and the shadow look-up for what
// glows; and the sky it draws behind. Each case is drawn for real on an offscreen GL picture.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "render/GlRenderer.h"
#include "render/GltfModel.h"
#include "render/StillCasters.h"
#include "render/SkyGrid.h"
#include "render/ViewProjection.h"
#include "tests/desktop/OffscreenGl.h"
#include "tests/engine/TestWorld.h"

namespace sg::render {
namespace {

constexpr int kWidth = 160, kHeight = 120;

struct Drawn : ::testing::Test {
    Drawn() : renderer(warnings), target(kWidth, kHeight) {}

    // A camera at `eye` turned by `degrees`, and the scene's other objects.
    void load(vec3 eye, vec3 degrees, const std::string& objects) {
        test.world->set_screen_size(vec2(kWidth, kHeight));
        test.load(R"({"objects": [{"name": "Camera", "position": [)" + std::to_string(eye.x) + "," + std::to_string(eye.y) + "," +
                  std::to_string(eye.z) + R"(], "rotation": [)" + std::to_string(degrees.x) + "," + std::to_string(degrees.y) + "," +
                  std::to_string(degrees.z) + R"js(], "components": [{"Camera": {"field_of_view": 60, "background": [0, 0, 0, 1]}}]},
            )js" + objects + "]}");
        test.step();
    }
    FrameStats draw() {
        target.bind();
        FrameStats stats = renderer.render(*test.world, vec2(kWidth, kHeight), std::nullopt);
        picture = target.read_rgb();
        return stats;
    }
    const unsigned char* pixel(int x, int y_from_top) const {
        return &picture[(static_cast<std::size_t>(y_from_top) * kWidth + x) * 3];
    }
    // The game's own resources, a camera 10 straight above the middle (about 10.4 pixels a unit on
    // the ground), the sun 30 degrees off straight down along +z, shadows `shadow_distance` either
    // side of the middle, a grey ground, and `objects` on it.
    std::unique_ptr<sg::testing::TestWorld> sunlit_ground(int shadow_distance, const std::string& objects) {
        auto real = std::make_unique<sg::testing::TestWorld>(std::filesystem::path(SPIREGUARD_ASSET_DIR) / "resources");
        real->world->set_screen_size(vec2(kWidth, kHeight));
        real->load(R"({"objects": [
            {"name": "Camera", "position": [0, 10, 0], "rotation": [90, 0, 0], "components": [{"Camera": {"field_of_view": 60}}]},
            {"name": "Sun", "rotation": [60, 0, 0], "components": [{"Light": {"directional": true}}]},
            {"name": "Air", "components": [{"Environment": {"shadow_distance": )" + std::to_string(shadow_distance) + R"(}}]},
            {"name": "Ground", "scale": [30, 1, 30], "components": [{"Renderer": {"mesh": "plane", "color": [0.5, 0.5, 0.5, 1]}}]},
            )" + objects + "]}");
        real->step();
        return real;
    }
    void draw(World& world) {
        target.bind();
        renderer.render(world, vec2(kWidth, kHeight), std::nullopt);
        picture = target.read_rgb();
    }
    bool middle_is_background() const {
        const unsigned char* p = &picture[(static_cast<std::size_t>(kHeight / 2) * kWidth + kWidth / 2) * 3];
        return p[0] < 10 && p[1] < 10 && p[2] < 10;
    }

    desktop::testing::OffscreenGl gl{kWidth, kHeight};
    std::ostringstream warnings;
    GlRenderer renderer;
    OffscreenTarget target;
    sg::testing::TestWorld test;
    std::vector<unsigned char> picture;
};

TEST_F(Drawn, APlaneShowsItsFrontFaceOnlyEvenWhenMirrored) {
    struct Case {
        const char* what;
        float eye_y, pitch;
        const char* scale;
        bool seen;
    };
    const std::vector<Case> cases = {
        {"from above", 5, 90, "[4, 1, 4]", true},
        {"from below", -5, -90, "[4, 1, 4]", false},
        {"mirrored, from above", 5, 90, "[-4, 1, 4]", true},
        {"mirrored, from below", -5, -90, "[-4, 1, 4]", false},
    };
    for (const Case& c : cases) {
        load(vec3(0, c.eye_y, 0), vec3(c.pitch, 0, 0),
             std::string(R"({"name": "Ground", "scale": )") + c.scale +
                 R"(, "components": [{"Renderer": {"mesh": "plane", "color": [1, 1, 1, 1]}}]})");
        draw();
        EXPECT_EQ(!middle_is_background(), c.seen) << c.what;
    }
    EXPECT_EQ(warnings.str(), "");
}

TEST_F(Drawn, ABoltThatFacesTheCameraIsSeenFromEverySideAndAPlainOneFromItsFrontOnly) {
    struct Case {
        const char* what;
        vec3 eye, turn;
        bool faces_camera, seen;
    };
    // the game's bolt, a flat strip showing its front to -z, stands at the origin 4 tall; the eye
    // 5 away looks at its middle
    const std::vector<Case> cases = {
        {"plain, from its front", {0, 0, -5}, {0, 0, 0}, false, true},
        {"plain, from behind", {0, 0, 5}, {0, 180, 0}, false, false},
        {"facing the camera, from behind", {0, 0, 5}, {0, 180, 0}, true, true},
        {"facing the camera, from its side and above", {4, 3, 0}, {36.87f, -90, 0}, true, true},
    };
    for (const Case& c : cases) {
        sg::testing::TestWorld real(std::filesystem::path(SPIREGUARD_ASSET_DIR) / "resources");
        real.world->set_screen_size(vec2(kWidth, kHeight));
        real.load(R"({"objects": [{"name": "Camera", "position": [)" + std::to_string(c.eye.x) + "," + std::to_string(c.eye.y) +
                  "," + std::to_string(c.eye.z) + R"(], "rotation": [)" + std::to_string(c.turn.x) + "," + std::to_string(c.turn.y) +
                  R"(, 0], "components": [{"Camera": {"field_of_view": 60, "background": [0, 0, 0, 1]}}]},
            {"name": "Bolt", "scale": [2, 4, 2], "components": [{"Renderer": {"model": "props/thunder_bolt", "material": "glow",
             "faces_camera": )" + (c.faces_camera ? "true" : "false") + "}}]}]}");
        real.step();
        draw(*real.world);
        EXPECT_EQ(!middle_is_background(), c.seen) << c.what;
    }
    EXPECT_EQ(warnings.str(), "");
}

TEST_F(Drawn, ObjectsOutsideTheViewAreLeftOutAndOnesReachingIntoItAreNot) {
    struct Case {
        const char* what;
        const char* position;
        const char* scale;
        std::size_t drawn;
    };
    // the camera at the origin looks along +z with a 60 degree view
    const std::vector<Case> cases = {
        {"ahead", "[0, 0, 10]", "[1, 1, 1]", 1},
        {"behind", "[0, 0, -10]", "[1, 1, 1]", 0},
        {"far to the right", "[40, 0, 10]", "[1, 1, 1]", 0},
        {"above the view", "[0, 30, 10]", "[1, 1, 1]", 0},
        {"centre outside, reaching in", "[14, 0, 10]", "[14, 1, 1]", 1},
    };
    for (const Case& c : cases) {
        load(vec3(0), vec3(0), std::string(R"({"name": "Box", "position": )") + c.position + R"(, "scale": )" + c.scale +
                                   R"(, "components": [{"Renderer": {"mesh": "box", "color": [1, 1, 1, 1]}}]})");
        EXPECT_EQ(draw().mesh_instances, c.drawn) << c.what;
    }
}

TEST_F(Drawn, ParticlesAreRoundDotsFacingTheCameraAndOnesOutsideTheViewAreLeftOut) {
    struct Case {
        const char* what;
        const char* position;
        bool seen;
    };
    // the camera at the origin looks along +z; still sparks, a few a frame
    const std::vector<Case> cases = {
        {"ahead", "[0, 0, 5]", true},
        {"behind", "[0, 0, -5]", false},
        {"far to the left", "[-40, 0, 5]", false},
    };
    for (const Case& c : cases) {
        load(vec3(0), vec3(0), std::string(R"({"name": "Sparks", "position": )") + c.position + R"(, "components": [
            {"ParticleEffect": {"rate": 300, "lifetime": 10, "speed": 0, "size": 0.5, "start_color": [1, 0, 0, 1]}}]})");
        const FrameStats stats = draw();
        EXPECT_EQ(stats.particles > 0, c.seen) << c.what;
        EXPECT_EQ(stats.triangles, stats.particles) << c.what << ": one triangle a dot";
        EXPECT_EQ(!middle_is_background(), c.seen) << c.what;
        if (!c.seen) continue;
        const unsigned char* middle = pixel(kWidth / 2, kHeight / 2);
        EXPECT_GT(middle[0], 200) << "the dot's middle in its colour";
        EXPECT_LT(middle[1], 20);
        // the dot is round, half a unit across (some 10 pixels at 5 ahead), and fades out at its edge
        EXPECT_TRUE(pixel(kWidth / 2, kHeight / 2 - 14)[0] < 10) << "nothing beyond its round";
    }
}

TEST_F(Drawn, ARoundMeshAFewPixelsAcrossIsCutMoreCoarselyThanOneNearby) {
    auto triangles_at = [&](float distance) {
        load(vec3(0), vec3(0), R"({"name": "Ball", "position": [0, 0, )" + std::to_string(distance) +
                                   R"(], "components": [{"Renderer": {"mesh": "sphere", "color": [1, 1, 1, 1]}}]})");
        const FrameStats stats = draw();
        EXPECT_FALSE(middle_is_background()) << "the ball at " << distance << " is drawn";
        return stats.triangles;
    };
    const std::size_t near = triangles_at(2), middle = triangles_at(8), far = triangles_at(25);
    EXPECT_LT(middle * 2, near + 1);
    EXPECT_LT(far, middle);
}

// A bar 3 above the sunlit ground throws its shadow 1.73 further along z; the shadow map covers 2
// either side of the middle, and the bar runs from 0.5 far past its edge.
TEST_F(Drawn, TheSunsShadowFallsInsideItsMapOnlyAndWhatGlowsKeepsItsColour) {
    const auto real = sunlit_ground(2, R"(
        {"name": "Bar", "position": [5.25, 3, 0], "scale": [9.5, 0.2, 1], "components": [{"Renderer": {"mesh": "box"}}]},
        {"name": "Glow", "position": [-1.2, 0, 1.73],
         "components": [{"Renderer": {"mesh": "box", "color": [0.2, 0.4, 0.8, 1], "material": "glow"}}]},
        {"name": "Post", "position": [-1.2, 3, 0], "components": [{"Renderer": {"mesh": "box"}}]})");
    draw(*real->world);
    const int lit = pixel(90, 76)[1], shaded = pixel(90, 42)[1], beyond = pixel(142, 42)[1];
    EXPECT_LT(shaded + 60, lit) << "the bar's shadow inside the map";
    EXPECT_NEAR(beyond, lit, 3) << "past the map's edge the ground is lit, though the bar runs on there";
    // the glowing box stands in the post's shadow and shows its own colour all the same
    const unsigned char* glow = pixel(67, 41);
    EXPECT_NEAR(glow[0], 51, 2);
    EXPECT_NEAR(glow[1], 102, 2);
    EXPECT_NEAR(glow[2], 204, 2);
    EXPECT_EQ(warnings.str(), "");
}

TEST_F(Drawn, AShadowFollowsItsCasterInTheFrameTheCasterMoves) {
    // the map is filled while the frame's glows are binned (the software rasteriser's hand-over):
    // the lit ground must still read this frame's map, not the last one's
    const auto real = sunlit_ground(4, R"(
        {"name": "Post", "position": [-2, 3, 0], "components": [{"Renderer": {"mesh": "box"}}]},
        {"name": "Glow", "position": [0, 0, -4], "components": [{"Renderer": {"mesh": "box", "material": "glow"}}]})");
    Object* post = real->world->find("Post");
    // the post 3 above the ground at x = -2 or 2 throws its shadow 1.7 towards +z: 42 pixels from
    // the top, 21 left or right of the middle (the post itself covers rows 55 to 65)
    const int left = 59, right = 101, row = 42;
    for (int frame = 0; frame < 3; ++frame) {
        const bool on_the_right = frame % 2 == 1;
        post->set_position(vec3(on_the_right ? 2.0f : -2.0f, 3, 0));
        draw(*real->world);
        const int shaded = pixel(on_the_right ? right : left, row)[1], lit = pixel(on_the_right ? left : right, row)[1];
        EXPECT_LT(shaded + 60, lit) << "frame " << frame;
    }
    EXPECT_EQ(warnings.str(), "");
}

TEST_F(Drawn, TheShadowOfWhatStoodStillIsKeptUntilItMovesOrGoesAndWhatMovesCastsEveryFrame) {
    // the post stands still long enough for its shadow to be kept; the ball beside it moves every
    // frame, so its own is drawn anew each time
    const auto real = sunlit_ground(4, R"(
        {"name": "Post", "position": [-2, 3, 0], "components": [{"Renderer": {"mesh": "box"}}]},
        {"name": "Ball", "position": [0, 3, -3], "components": [{"Renderer": {"mesh": "sphere"}}]})");
    Object* post = real->world->find("Post");
    Object* ball = real->world->find("Ball");
    // the post's shadow falls 42 pixels from the top, 21 left or right of the middle; the ball's
    // 73 from the top in the middle column
    const int left = 59, right = 101, row = 42;
    const auto lit_ground = [&] { return pixel(80, 20)[1]; };
    const auto shaded = [&](int x, int y) { return pixel(x, y)[1] + 60 < lit_ground(); };
    for (int frame = 0; frame < 2 * StillCasters::kSettleFrames; ++frame) {
        ball->set_position(vec3(frame % 2 ? 0.1f : -0.1f, 3, -3));
        draw(*real->world);
        ASSERT_TRUE(shaded(left, row)) << "frame " << frame;
        ASSERT_TRUE(shaded(80, 73)) << "frame " << frame;
        ASSERT_FALSE(shaded(right, row)) << "frame " << frame;
    }
    post->set_position(vec3(2, 3, 0));
    draw(*real->world);
    EXPECT_TRUE(shaded(right, row)) << "the shadow moves with the post in the frame it moves";
    EXPECT_FALSE(shaded(left, row)) << "and is gone from where it stood";
    EXPECT_TRUE(shaded(80, 73));
    for (int frame = 0; frame < 2 * StillCasters::kSettleFrames; ++frame) draw(*real->world);
    ASSERT_TRUE(shaded(right, row));
    post->set_active(false);
    draw(*real->world);
    EXPECT_FALSE(shaded(right, row)) << "a hidden caster's kept shadow goes with it";
    EXPECT_EQ(warnings.str(), "");
}

TEST_F(Drawn, AModelThatDoesNotLoadIsABoxWithOneWarningNamingItsFile) {
    load(vec3(0), vec3(0), R"({"name": "Lost", "position": [0, 0, 4],
        "components": [{"Renderer": {"model": "towers/missing", "color": [1, 1, 1, 1]}}]})");
    draw();
    EXPECT_FALSE(middle_is_background());
    draw();
    const std::string said = warnings.str();
    EXPECT_NE(said.find("models/towers/missing.glb"), std::string::npos) << said;
    EXPECT_EQ(said.find("warning"), said.rfind("warning")) << "one warning, not one a frame: " << said;
}

TEST_F(Drawn, AMeshOfNoKnownNameIsABoxWithOneWarningNamingItAndItsObject) {
    load(vec3(0), vec3(0), R"({"name": "Stand", "position": [0, 0, 4], "children": [{"name": "Sign",
        "components": [{"Renderer": {"mesh": "quad", "color": [1, 1, 1, 1]}}]}]})");
    draw();
    EXPECT_FALSE(middle_is_background());
    draw();
    const std::string said = warnings.str();
    EXPECT_NE(said.find("\"quad\""), std::string::npos) << said;
    EXPECT_NE(said.find("Stand/Sign"), std::string::npos) << said;
    EXPECT_EQ(said.find("warning"), said.rfind("warning")) << "one warning, not one a frame: " << said;
}

TEST_F(Drawn, AModelIsDrawnInItsOwnColoursFromTheWorldsAssets) {
    sg::testing::TestWorld real(std::filesystem::path(SPIREGUARD_ASSET_DIR) / "resources");
    real.world->set_screen_size(vec2(kWidth, kHeight));
    real.load(R"({"objects": [
        {"name": "Camera", "position": [0, 1, -3], "components": [{"Camera": {"field_of_view": 60, "background": [0, 0, 0, 1]}}]},
        {"name": "Coin", "position": [0, 1, 0], "scale": [2, 2, 2], "components": [{"Renderer": {"model": "props/coin"}}]}]})");
    real.step();
    target.bind();
    const FrameStats stats = renderer.render(*real.world, vec2(kWidth, kHeight), std::nullopt);
    picture = target.read_rgb();
    EXPECT_EQ(stats.mesh_instances, 1u);
    EXPECT_GT(stats.triangles, 12u) << "more than a box";
    const unsigned char* p = &picture[(static_cast<std::size_t>(kHeight / 2) * kWidth + kWidth / 2) * 3];
    EXPECT_GT(p[0], p[2] + 40) << "the coin's gold, not white or the background";
    EXPECT_EQ(warnings.str(), "");
}

TEST_F(Drawn, AModelsShadowCasterCastsForItAtEveryLevelAndAModelWithoutOneCastsItself) {
    struct Case {
        const char* model;
        float scale;  // 12: its near level from the camera 10 above, over 76 pixels across; 0.5: its far level
    };
    // the ground casts too
    const auto bare = sunlit_ground(4, R"({"name": "Nothing"})");
    target.bind();
    const std::size_t ground = renderer.render(*bare->world, vec2(kWidth, kHeight), std::nullopt).shadow_triangles;
    for (const Case& c : {Case{"enemies/enemy_11", 12.0f}, Case{"enemies/enemy_11", 0.5f}, Case{"towers/normal_top", 12.0f}}) {
        const std::string s = std::to_string(c.scale);
        const auto real = sunlit_ground(4, std::string(R"({"name": "It", "scale": [)") + s + "," + s + "," + s +
                                               R"(], "components": [{"Renderer": {"model": ")" + c.model + R"("}}]})");
        target.bind();
        const FrameStats stats = renderer.render(*real->world, vec2(kWidth, kHeight), std::nullopt);
        const ModelLevels levels = load_model_levels(SPIREGUARD_ASSET_DIR, c.model);
        const ModelData& caster = levels.shadow ? *levels.shadow : levels.near.data;
        EXPECT_EQ(stats.shadow_triangles, ground + caster.indices.size() / 3) << c.model << " at " << c.scale;
        EXPECT_EQ(levels.shadow.has_value(), std::string(c.model) != "towers/normal_top") << c.model;
        EXPECT_EQ(warnings.str(), "");
    }
}

TEST_F(Drawn, TheSkyFillsWhatNothingCoversAndSeeThroughMeshesAfterItLandInPlace) {
    // level with the ground: the sky above the middle row, the horizon's colour below it
    load(vec3(0, 1, 0), vec3(0, 0, 0), R"({"name": "Environment", "components": [{"Environment": {
                 "sky_top": [0, 0.2, 1, 1], "sky_horizon": [1, 1, 1, 1], "fog_start": 1000, "fog_end": 2000,
                 "shadows": false}}]},
             {"name": "Block", "position": [-3, 3, 10], "scale": [2, 2, 2],
              "components": [{"Renderer": {"mesh": "box", "color": [0.1, 0.1, 0.1, 1]}}]},
             {"name": "Glass", "position": [3, 3, 10], "scale": [2, 2, 2],
              "components": [{"Renderer": {"mesh": "box", "color": [1, 0, 0, 0.6]}}]})");
    draw();
    const Camera& camera = *test.world->current_camera();
    const glm::mat4 vp = view_projection(camera, vec2(kWidth, kHeight));
    const auto pixel = [&](vec2 at) {
        const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
        const unsigned char* p = &picture[(static_cast<std::size_t>(kHeight - 1 - y) * kWidth + x) * 3];
        return glm::ivec3(p[0], p[1], p[2]);
    };
    const auto near = [](glm::ivec3 a, glm::ivec3 b) { return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::ivec3(1))); };
    const auto sky_at = [&](vec2 at) {
        const vec3 c = sky_color(glm::inverse(vp), (vec2(glm::floor(at)) + 0.5f) / vec2(kWidth, kHeight) * 2.0f - 1.0f,
                                 vec3(0, 0.2f, 1), vec3(1));
        return glm::ivec3(glm::round(c * 255.0f));
    };
    for (vec2 at : {vec2(80, 115), vec2(10, 100), vec2(150, 70), vec2(40, 62)})
        EXPECT_TRUE(near(pixel(at), sky_at(at))) << at.x << ", " << at.y;
    EXPECT_EQ(pixel(vec2(80, 20)), glm::ivec3(255, 255, 255));  // below the horizon
    const vec2 block(project_to_pixels(vp, vec3(-3, 3, 10), vec2(kWidth, kHeight)));
    EXPECT_LT(pixel(block).x, 100);
    // blended over the sky where the view puts it: red over the sky's blue
    const vec2 glass(project_to_pixels(vp, vec3(3, 3, 10), vec2(kWidth, kHeight)));
    const glm::ivec3 seen = pixel(glass), behind = sky_at(glass);
    EXPECT_GT(seen.x, seen.z);
    EXPECT_LT(seen.z, behind.z - 50);
    EXPECT_EQ(warnings.str(), "");
}

TEST_F(Drawn, TheFramesAfterTheFirstBuildTheUnusedProgramsOneEachAndShowNothingOfThem) {
    load(vec3(0, 5, 0), vec3(90, 0, 0), R"({"name": "Ground", "scale": [4, 1, 4], "components": [{"Renderer": {"mesh": "plane", "color": [1, 1, 1, 1]}}]})");
    const FrameStats first = draw();
    const std::vector<unsigned char> seen = picture;
    // the first frame is not held up by programs it does not draw with
    EXPECT_EQ(renderer.scene().programs_waiting(), 3u);
    EXPECT_EQ(renderer.canvas().programs_waiting(), 2u);
    for (std::size_t waiting = 5; waiting > 0; --waiting) {
        const FrameStats later = draw();
        EXPECT_EQ(renderer.scene().programs_waiting() + renderer.canvas().programs_waiting(), waiting - 1)
            << "one program a frame";
        EXPECT_EQ(later.draw_calls, first.draw_calls);
        EXPECT_EQ(picture, seen) << "a warm-up draw shows nothing";
    }
    draw();  // nothing left: a frame like any other
    EXPECT_EQ(picture, seen);
    EXPECT_EQ(warnings.str(), "");
}

}  // namespace
}  // namespace sg::render
