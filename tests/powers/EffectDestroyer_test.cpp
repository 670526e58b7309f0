// A special power's falling copy: it stops where it first touches something, swaps its flight
// effect for its impact effect, and is gone 0.65 s after that first touch.
#include "powers/EffectDestroyer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/physics.h"
#include "platform/rendering.h"
#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

// The tests divide seconds by this to get frame counts, so 0.65 s is 39 frames.
constexpr float kFrame = 1.0f / 60.0f;

// A copy at `height` over a ground box (or over nothing), with its two effects.
std::string falling_scene(float height, bool ground = true, bool with_parts = true) {
    // This text continues the components list opened below. With parts it adds the body, the
    // trigger collider and the two children; without them it only closes the list and the object.
    // Impact does not play on awake, so seeing it play means a touch has happened.
    const std::string parts = with_parts ? R"js(, {"Body": {}}, {"SphereCollider": {"radius": 0.3, "is_trigger": true}}],
        "children": [{"name": "Flight", "components": [{"ParticleEffect": {}}]},
                     {"name": "Impact", "components": [{"ParticleEffect": {"play_on_awake": false, "looping": false}}]}]})js"
                                         : "]}";
    // The ground entry carries its own trailing comma, so leaving it out still gives valid JSON.
    return R"js({"objects": [)js" +
           std::string(ground ? R"js({"name": "Ground", "position": [0, -0.5, 0], "scale": [20, 1, 20], "components": [{"BoxCollider": {}}]},)js"
                              : "") +
           R"js({"name": "Rock(Clone)", "position": [0, )js" + std::to_string(height) + R"js(, 0], "components": [{"EffectDestroyer": {}})js" +
           parts + "]}";
}

// Registers the component before loading, since the scene text names it.
struct Falling {
    explicit Falling(float height, bool ground = true, bool with_parts = true) {
        tw.registry.add<EffectDestroyer>();
        tw.load(falling_scene(height, ground, with_parts));
    }
    // Looked up afresh on each call, so it gives null once the copy is gone and no stale pointer
    // is kept.
    Object* copy() { return tw.world->find("Rock(Clone)"); }
    // Needs a copy that still exists and was built with its parts, because the result is
    // dereferenced unchecked.
    ParticleEffect& effect(const char* child) { return *tw.object(std::string("Rock(Clone)/") + child).get<ParticleEffect>(); }
    // Frames until the copy first touches the ground; -1 if it has not within `limit` frames.
    int frames_to_touch(int limit) {
        // Counting starts at 1, so a touch in the first step is still above zero and differs from
        // the -1 of no touch.
        for (int frame = 1; frame <= limit; ++frame) {
            tw.step();
            if (effect("Impact").is_playing()) return frame;
        }
        return -1;
    }
    TestWorld tw;
};

TEST(EffectDestroyer, ACopyStopsWhereItTouchesShowsItsImpactAndIsGoneAfterwards) {
    Falling w(3);
    ASSERT_TRUE(w.effect("Flight").is_playing());
    ASSERT_GT(w.frames_to_touch(120), 0) << "it lands";
    EXPECT_FALSE(w.effect("Flight").is_playing());
    const vec3 landed = w.copy()->position();
    EXPECT_LT(landed.y, 0.5f);

    // 0.6 s is about 36 frames, short of the 39 that 0.65 s takes; the further 0.1 s below brings
    // the total to about 42, just past it.
    w.tw.step(static_cast<int>(0.6f / kFrame));
    ASSERT_NE(w.copy(), nullptr) << "still there 0.6 s after the touch";
    EXPECT_NEAR(glm::distance(w.copy()->position(), landed), 0, 1e-5f) << "frozen where it touched";
    w.tw.step(static_cast<int>(0.1f / kFrame));
    EXPECT_EQ(w.copy(), nullptr) << "gone 0.65 s after the touch";
}

TEST(EffectDestroyer, ASecondTouchRestartsTheImpactButNotTheCountdown) {
    Falling w(3);
    ASSERT_GT(w.frames_to_touch(120), 0);
    EffectDestroyer& destroyer = *w.copy()->get<EffectDestroyer>();
    // Read after the first touch, so the comparison below counts only the restart.
    const int plays = w.effect("Impact").plays;
    w.tw.step(static_cast<int>(0.3f / kFrame));
    destroyer.on_trigger_enter(w.tw.object("Ground"));  // something else runs into it
    EXPECT_EQ(w.effect("Impact").plays, plays + 1) << "the impact starts over";
    // About 42 frames after the first touch but only 24 after the second. A countdown begun again
    // at the second touch would run to about frame 57, and the copy would still be there.
    w.tw.step(static_cast<int>(0.4f / kFrame));
    EXPECT_EQ(w.copy(), nullptr) << "0.65 s after the first touch, not the second";
}

TEST(EffectDestroyer, ACopyThatTouchesNothingStays) {
    Falling w(3, false);
    // 180 frames are three seconds, longer than the fall onto the ground is allowed in the other
    // tests.
    EXPECT_EQ(w.frames_to_touch(180), -1);
    EXPECT_NE(w.copy(), nullptr);
}

TEST(EffectDestroyer, ACopyWithoutItsEffectsOrBodyStillEndsOnATouch) {
    Falling w(3, true, false);
    w.tw.step();
    // Called by hand because this copy has no collider to touch anything with. The effects and
    // body are missing, yet the countdown must still start and remove the object.
    w.copy()->get<EffectDestroyer>()->on_trigger_enter(w.tw.object("Ground"));
    w.tw.step(static_cast<int>(0.7f / kFrame));
    EXPECT_EQ(w.copy(), nullptr);
}

}  // namespace
}  // namespace sg::testing
