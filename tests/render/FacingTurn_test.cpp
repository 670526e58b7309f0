// A flat thing turned to the camera about its own up axis: its front (-z) towards the eye, still
// upright, a true turn; and left as it is seen from straight along that axis.
#include <gtest/gtest.h>

#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "render/FacingTurn.h"

namespace sg::render {
namespace {

void expect_near(vec3 got, vec3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-5f) << what;
}

TEST(FacingTurn, TurnsTheFrontToTheEyeAboutTheUpAxisOnly) {
    struct Case {
        const char* what;
        vec3 eye;
        vec3 front;  // where its -z side looks after the turn
    };
    // at the origin, upright; the eye's height makes no difference, only its way round
    const std::vector<Case> cases = {
        {"eye in front", {0, 0, -10}, {0, 0, -1}},
        {"eye behind", {0, 3, 10}, {0, 0, 1}},
        {"eye on the right, above", {8, 20, 0}, {1, 0, 0}},
        {"eye on the left, below", {-8, -2, 0}, {-1, 0, 0}},
        {"eye half way round", {5, 1, 5}, {0.70710678f, 0, 0.70710678f}},
    };
    for (const Case& c : cases) {
        const glm::mat3 turned = turned_to_face(glm::mat3(1.0f), vec3(0), c.eye);
        expect_near(-turned[2], c.front, c.what);
        expect_near(turned[1], vec3(0, 1, 0), c.what);
        EXPECT_NEAR(glm::determinant(turned), 1.0f, 1e-5f) << c.what << ": a turn, not a mirror";
    }
}

TEST(FacingTurn, KeepsAnUpAxisThatLeansAndAnEyeStraightAlongIt) {
    // leaning 90 degrees about z, its up is -x: the turn keeps that and faces the eye across it
    const glm::mat3 leaning = glm::mat3(glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), vec3(0, 0, 1)));
    const glm::mat3 turned = turned_to_face(leaning, vec3(0), vec3(-50, 0, -10));
    expect_near(turned[1], leaning[1], "the up axis stays");
    expect_near(-turned[2], vec3(0, 0, -1), "the part of the eye's way across the up axis");
    // the eye right above an upright one: nothing to turn to
    const glm::mat3 upright(1.0f);
    const glm::mat3 same = turned_to_face(upright, vec3(2, 0, 2), vec3(2, 9, 2));
    for (int column = 0; column < 3; ++column) expect_near(same[column], upright[column], "straight above");
}

}  // namespace
}  // namespace sg::render
