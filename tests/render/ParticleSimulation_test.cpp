// The particles drawn for an effect: born at its rate while it plays, gone after their lifetime,
// still while the game is paused, and dropped with an effect that is no longer shown.
#include <gtest/gtest.h>

#include "render/ParticleSimulation.h"
#include "tests/engine/TestWorld.h"

namespace sg::render {
namespace {

class Particles : public ::testing::Test {
protected:
    void SetUp() override {
        test.load(R"({"objects": [{"name": "Spark", "position": [1, 2, 3],
            "components": [{"ParticleEffect": {"rate": 20, "lifetime": 0.5, "speed": 2, "looping": true}}]}]})");
        effect = test.object("Spark").get<ParticleEffect>();
    }
    void run(float seconds, float delta = 0.05f) { frames(static_cast<int>(seconds / delta + 0.5f), delta); }
    void frames(int count, float delta) {
        for (int i = 0; i < count; ++i) {
            sim.update(*effect, delta);
            sim.finish_frame();
        }
    }
    sg::testing::TestWorld test;
    ParticleEffect* effect = nullptr;
    ParticleSimulation sim;
};

TEST_F(Particles, EmitAtTheRateAndLiveTheirLifetime) {
    run(0.25f);
    EXPECT_EQ(sim.particles_of(*effect).size(), 5u);  // 20 a second for a quarter of a second
    run(2.0f);
    // a steady state: rate x lifetime, give or take the one being born
    EXPECT_NEAR(static_cast<double>(sim.particles_of(*effect).size()), 10, 1);
    for (const Particle& p : sim.particles_of(*effect)) {
        EXPECT_LT(p.age, p.lifetime);
        // they fly out of the emitter at its speed
        EXPECT_NEAR(glm::distance(p.position, vec3(1, 2, 3)), p.age * 2, 1e-3f);
    }
}

TEST_F(Particles, StoppedOrOnceOverMakesNoNewOnes) {
    effect->looping = false;
    effect->duration = 0.2f;
    effect->play();
    run(0.2f);
    EXPECT_EQ(sim.particles_of(*effect).size(), 4u);
    run(0.6f);
    EXPECT_EQ(sim.particles_of(*effect).size(), 0u);  // the burst lived out and no more came
    effect->play();  // a new play starts the duration again
    run(0.1f);
    EXPECT_EQ(sim.particles_of(*effect).size(), 2u);
    effect->stop();
    run(1.0f);
    EXPECT_EQ(sim.particles_of(*effect).size(), 0u);
}

TEST_F(Particles, PausedGameHoldsThemStill) {
    run(0.2f);
    const auto before = sim.particles_of(*effect);
    frames(60, 0.0f);  // a second of frames at game speed 0
    ASSERT_EQ(sim.particles_of(*effect).size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR(glm::distance(sim.particles_of(*effect)[i].position, before[i].position), 0, 1e-4f);
}

TEST_F(Particles, AnEffectNotShownLosesItsParticles) {
    run(0.5f);
    ASSERT_GT(sim.particle_count(), 0u);
    sim.finish_frame();  // a frame in which it was not drawn
    EXPECT_EQ(sim.effect_count(), 0u);
    EXPECT_EQ(sim.particle_count(), 0u);
}

}  // namespace
}  // namespace sg::render
