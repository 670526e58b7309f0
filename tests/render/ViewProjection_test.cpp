// The matrices the renderer draws with put a world point on the pixel Camera::world_to_screen
// names: as numbers for many poses, and as a drawn marker on a real GL picture.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <glm/matrix.hpp>

#include "render/GlRenderer.h"
#include "render/ViewProjection.h"
#include "tests/desktop/OffscreenGl.h"
#include "tests/engine/TestWorld.h"

namespace sg::render {
namespace {

struct Pose {
    vec3 position;
    vec3 degrees;
    float field_of_view;
    vec2 screen;
};

TEST(ViewProjection, MapsWorldPointsToTheCamerasScreenPositions) {
    const std::vector<Pose> poses = {
        {{0, 0, 0}, {0, 0, 0}, 60, {1280, 720}},
        {{9.5f, 21, 95}, {52, 0, 0}, 50, {1280, 720}},   // the battle's view from above
        {{0, 5, 100}, {30, 45, 0}, 60, {800, 480}},      // the follow camera, turned
        {{-3, 2, 7}, {-10, 200, 15}, 75, {1080, 1920}},  // rolled, looking back, a portrait screen
    };
    sg::testing::TestWorld test;
    Object* holder = test.world->create("Camera");
    Camera& camera = holder->add<Camera>();
    for (const Pose& pose : poses) {
        test.world->set_screen_size(pose.screen);
        holder->set_position(pose.position);
        holder->set_euler_angles(pose.degrees);
        camera.field_of_view = pose.field_of_view;
        const glm::mat4 vp = view_projection(camera, pose.screen);
        int in_front = 0;
        for (float x = -6; x <= 6; x += 3)
            for (float y = -6; y <= 6; y += 3)
                for (float z = 2; z <= 40; z += 9) {
                    // points spread in front of the camera, in its own frame
                    const vec3 world = pose.position + holder->right() * x + holder->up() * y + holder->forward() * z;
                    const vec3 expected = camera.world_to_screen(world);
                    const vec3 drawn = project_to_pixels(vp, world, pose.screen);
                    EXPECT_NEAR(drawn.x, expected.x, 0.01f) << "pose " << &pose - poses.data() << " point " << x << "," << y << "," << z;
                    EXPECT_NEAR(drawn.y, expected.y, 0.01f) << "pose " << &pose - poses.data() << " point " << x << "," << y << "," << z;
                    EXPECT_NEAR(drawn.z, expected.z, 1e-3f);
                    ++in_front;
                }
        EXPECT_GT(in_front, 0);
    }
}

// The lowest screen height at which the view looks above the horizon, against a scan of the
// screen's rays: none for the battle's view from above, the middle for a level camera, the bottom
// when looking up, and a sloping horizon's lower end when rolled.
TEST(ViewProjection, SkyBottomIsTheLowestRayAboveTheHorizon) {
    struct Case {
        vec3 degrees;
        float field_of_view;
        bool sky;
        std::optional<float> expected;  // where known without the scan
    };
    const std::vector<Case> cases = {
        {{45, 0, 0}, 50, false, std::nullopt},  // looks down past the top of the screen
        {{0, 30, 0}, 60, true, 0.0f},           // level: the horizon across the middle
        {{-40, 0, 0}, 60, true, -1.0f},         // looking up: sky to the bottom
        {{10, 0, 0}, 60, true, std::nullopt},   // a little down: a band at the top
        {{5, -70, 20}, 60, true, std::nullopt},  // rolled: the horizon slopes
    };
    sg::testing::TestWorld test;
    Object* holder = test.world->create("Camera");
    Camera& camera = holder->add<Camera>();
    const vec2 screen(1280, 720);
    test.world->set_screen_size(screen);
    for (const Case& c : cases) {
        holder->set_position(vec3(3, 10, -2));
        holder->set_euler_angles(c.degrees);
        camera.field_of_view = c.field_of_view;
        const glm::mat4 inverse = glm::inverse(view_projection(camera, screen));
        std::optional<float> scanned;
        for (int i = 0; i <= 200; ++i)
            for (int j = 0; j <= 2000; ++j) {
                const float x = -1.0f + i * 0.01f, y = -1.0f + j * 0.001f;
                const vec4 far = inverse * vec4(x, y, 1, 1), near = inverse * vec4(x, y, -1, 1);
                if (far.y / far.w - near.y / near.w > 0) {
                    if (!scanned || y < *scanned) scanned = y;
                    break;
                }
            }
        const std::optional<float> bottom = sky_bottom(inverse);
        const std::string pose = "pitch " + std::to_string(c.degrees.x) + " roll " + std::to_string(c.degrees.z);
        ASSERT_EQ(scanned.has_value(), c.sky) << pose;
        ASSERT_EQ(bottom.has_value(), c.sky) << pose;
        if (!bottom) continue;
        EXPECT_NEAR(*bottom, *scanned, 0.003f) << pose;
        if (c.expected) {
            EXPECT_NEAR(*bottom, *c.expected, 0.003f) << pose;
        }
    }
}

// The centre of the pixels that differ from the background, in pixels from the bottom-left.
bool centre_of_marker(const std::vector<unsigned char>& rgb, int width, int height, vec2& centre) {
    double sx = 0, sy = 0;
    int count = 0;
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = &rgb[(static_cast<std::size_t>(row) * width + x) * 3];
            if (p[0] > 200 && p[1] > 200 && p[2] > 200) {
                sx += x + 0.5;
                sy += (height - 1 - row) + 0.5;  // rows come top first
                ++count;
            }
        }
    if (!count) return false;
    centre = vec2(static_cast<float>(sx / count), static_cast<float>(sy / count));
    return true;
}

TEST(ViewProjection, ADrawnMarkerLandsOnThePixelTheCameraNames) {
    const int width = 320, height = 200;
    desktop::testing::OffscreenGl gl(width, height);
    std::ostringstream warnings;
    GlRenderer renderer(warnings);
    OffscreenTarget target(width, height);
    sg::testing::TestWorld test;
    test.world->set_screen_size(vec2(width, height));
    test.load(R"({"objects": [
        {"name": "Camera", "position": [1, 2, -3], "rotation": [10, 25, 0],
         "components": [{"Camera": {"field_of_view": 60, "background": [0, 0, 0, 1]}}]},
        {"name": "Marker", "scale": [0.15, 0.15, 0.15],
         "components": [{"Renderer": {"mesh": "sphere", "color": [1, 1, 1, 1]}}]}
    ]})");
    Object& marker = test.object("Marker");
    Object& holder = test.object("Camera");
    const Camera& camera = *holder.get<Camera>();
    // a point ahead and to the camera's right, and one to its left and above
    for (const vec3 offset : {vec3(1.5f, -0.4f, 6), vec3(-2.0f, 1.0f, 8)}) {
        const vec3 world = holder.position() + holder.right() * offset.x + holder.up() * offset.y + holder.forward() * offset.z;
        marker.set_position(world);
        test.step();
        target.bind();
        renderer.render(*test.world, vec2(width, height), std::nullopt);
        vec2 centre(0.0f);
        ASSERT_TRUE(centre_of_marker(target.read_rgb(), width, height, centre)) << "nothing drawn for " << offset.x;
        const vec3 expected = camera.world_to_screen(world);
        EXPECT_NEAR(centre.x, expected.x, 1.0f) << offset.x;
        EXPECT_NEAR(centre.y, expected.y, 1.0f) << offset.x;
        // right of the camera is right on the screen: the left-handed view is not mirrored
        EXPECT_EQ(centre.x > width / 2.0f, offset.x > 0);
    }
    EXPECT_EQ(warnings.str(), "");
}

}  // namespace
}  // namespace sg::render
