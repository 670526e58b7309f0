#pragma once
// The particles of the shown particle effects, simulated on the CPU from the effects' settings.
// Purely a picture: nothing here is read back by the game, and the scene is never written.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/math.h"
#include "platform/rendering.h"

namespace sg::render {

struct Particle {
    vec3 position;
    vec3 velocity;
    float age;
    float lifetime;
};

class ParticleSimulation {
public:
    // Called once per drawn frame, for every shown effect, before `finish_frame`. `delta` is the
    // game frame time, so a paused battle holds its sparks still.
    void update(const ParticleEffect& effect, float delta);
    // Drops the particles of effects that were not updated since the last call (gone or hidden).
    void finish_frame();

    // The live particles of an effect (none for one never updated).
    const std::vector<Particle>& particles_of(const ParticleEffect& effect) const;
    std::size_t particle_count() const;
    std::size_t effect_count() const { return emitters_.size(); }

private:
    struct Emitter {
        ObjectRef object;  // tells a new effect from a gone one that left its address behind
        int plays = -1;
        float emitting_for = 0;  // seconds since the last play()
        float owed = 0;          // fractional particles carried to the next frame
        bool seen = false;
        std::vector<Particle> particles;
    };
    vec3 random_direction();

    std::unordered_map<const ParticleEffect*, Emitter> emitters_;
    std::uint32_t random_state_ = 0x9e3779b9u;
};

}  // namespace sg::render
