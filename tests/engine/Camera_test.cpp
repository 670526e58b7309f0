/*
 * Checks the camera's mapping between world and screen in both directions. The fixture owns a
 * world with an 800 by 600 screen, and its helper adds a posed camera to it. Expected pixels are
 * first worked out by hand; later tests send points through screen_to_world or a ray and project
 * them back, so the two directions check each other. Screen x grows to the right, y grows upwards,
 * and z is the distance along the view direction.
 */
#include <gtest/gtest.h>

#include "engine/World.h"
#include "platform/camera.h"

namespace {

using sg::Camera;
using sg::Object;
using sg::Plane;
using sg::Ray;
using sg::vec2;
using sg::vec3;
using sg::World;
using sg::WorldServices;

void expect_near(vec3 actual, vec3 expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class CameraProjection : public ::testing::Test {
protected:
    World world{WorldServices{}, vec2(800, 600)};

    // The rotation is in degrees, x being the pitch and y the turn. The reference stays good only
    // as long as the fixture's world keeps the object.
    Camera& make_camera(vec3 position, vec3 euler_degrees, float field_of_view = 60) {
        Object* object = world.create("Camera");
        object->set_position(position);
        object->set_rotation(sg::euler(euler_degrees));
        Camera& camera = object->add<Camera>();
        camera.field_of_view = field_of_view;
        return camera;
    }
};

TEST_F(CameraProjection, PointStraightAheadLandsAtTheScreenCentre) {
    world.set_screen_size({1024, 768});
    Camera& camera = make_camera({1, 2, 3}, {20, 30, 0});
    const Object& object = camera.object();
    // Half of 1024 by 768 is 512 by 384, and seven units forward give a depth of 7 whatever the
    // camera's pose.
    expect_near(camera.world_to_screen(object.position() + object.forward() * 7.0f), {512, 384, 7}, 1e-3f,
                "ahead");
    EXPECT_EQ(camera.screen_size(), vec2(1024, 768));
}

TEST_F(CameraProjection, ProjectsWithTheVerticalFieldOfView) {
    // 90 degrees: half the screen height is one unit of offset per unit of distance
    Camera& camera = make_camera({0, 0, 0}, {0, 0, 0}, 90);
    // At distance 2 the upper 300 pixels span 2 units, so a unit is 150 pixels: x is 400 + 150 and
    // y is 300 + 0.5 * 150. The width uses the same scale, which keeps pixels square.
    expect_near(camera.world_to_screen({1, 0.5f, 2}), {550, 375, 2}, 1e-3f, "right and up");
    expect_near(camera.world_to_screen({-1, -0.5f, 2}), {250, 225, 2}, 1e-3f, "left and down");
}

TEST_F(CameraProjection, RightOfTheCameraIsRightOnTheScreen) {
    // turned a quarter to the right, the camera looks along +x and has -z on its right
    Camera& camera = make_camera({0, 0, 0}, {0, 90, 0});
    const vec3 ahead = camera.world_to_screen({5, 0, 0});
    const vec3 its_right = camera.world_to_screen({5, 0, -1});
    const vec3 above = camera.world_to_screen({5, 1, 0});
    EXPECT_NEAR(ahead.x, 400, 1e-3f);
    EXPECT_GT(its_right.x, 400);
    EXPECT_NEAR(its_right.y, 300, 1e-3f);
    EXPECT_GT(above.y, 300);
    EXPECT_NEAR(above.x, 400, 1e-3f);
}

TEST_F(CameraProjection, ScreenAndWorldRoundTrip) {
    Camera& camera = make_camera({3, 4, -5}, {15, -40, 0}, 50);
    const vec3 screen_points[] = {{400, 300, 1}, {0, 0, 10}, {800, 600, 3.5f}, {123, 456, 42}};
    for (vec3 screen : screen_points) {
        const vec3 world_point = camera.screen_to_world(screen);
        expect_near(camera.world_to_screen(world_point), screen, 2e-3f, "screen to world and back");

        const Ray ray = camera.screen_point_to_ray(vec2(screen));
        EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
        expect_near(ray.origin, camera.object().position(), 1e-5f, "rays start at the camera");
        // A slanted ray's point 9 units out has a depth below 9, so only x and y are compared.
        const vec3 on_ray = camera.world_to_screen(ray.origin + ray.direction * 9.0f);
        EXPECT_NEAR(on_ray.x, screen.x, 2e-3f);
        EXPECT_NEAR(on_ray.y, screen.y, 2e-3f);
    }
}

TEST_F(CameraProjection, RayThroughAScreenPointMeetsTheGroundWhereThatPointIsDrawn) {
    // ten up and ten back, looking down at 45 degrees: the centre ray meets the ground at the origin
    Camera& camera = make_camera({0, 10, -10}, {45, 0, 0});
    const Plane ground = Plane::through({0, 1, 0}, {0, 0, 0});

    float distance = 0;
    // The raycast writes the distance through its second argument; here it is the square root of
    // 200, about 14.14.
    ASSERT_TRUE(ground.raycast(camera.screen_point_to_ray({400, 300}), distance));
    const Ray centre = camera.screen_point_to_ray({400, 300});
    expect_near(centre.origin + centre.direction * distance, {0, 0, 0}, 1e-3f, "centre ray");

    const vec2 taps[] = {{100, 100}, {700, 50}, {400, 500}, {20, 290}};
    // With the default 60 degree field, the middle of the top edge still looks 45 - 30 = 15
    // degrees below the horizon, so these taps all have ground to hit.
    for (vec2 tap : taps) {
        const Ray ray = camera.screen_point_to_ray(tap);
        ASSERT_TRUE(ground.raycast(ray, distance)) << tap.x << "," << tap.y;
        const vec3 hit = ray.origin + ray.direction * distance;
        EXPECT_NEAR(hit.y, 0, 1e-3f);
        const vec3 drawn = camera.world_to_screen(hit);
        EXPECT_NEAR(drawn.x, tap.x, 1e-2f);
        EXPECT_NEAR(drawn.y, tap.y, 1e-2f);
        EXPECT_GT(drawn.z, 0);
    }
}

}  // namespace
