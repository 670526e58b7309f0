#include "render/ParticleSimulation.h"

#include <algorithm>
#include <cmath>

namespace sg::render {

namespace {
// A burst bigger than this per frame is a frame time far too long, not an effect worth drawing.
constexpr float kMostPerFrame = 500;
}  // namespace

vec3 ParticleSimulation::random_direction() {
    // xorshift: cheap, and the picture need not match any other run
    auto next = [this] {
        random_state_ ^= random_state_ << 13;
        random_state_ ^= random_state_ >> 17;
        random_state_ ^= random_state_ << 5;
        return static_cast<float>(random_state_ & 0xffffff) / static_cast<float>(0xffffff) * 2.0f - 1.0f;
    };
    for (;;) {
        vec3 d(next(), next(), next());
        float length = glm::length(d);
        if (length > 0.05f && length <= 1.0f) return d / length;
    }
}

void ParticleSimulation::update(const ParticleEffect& effect, float delta) {
    Emitter& emitter = emitters_[&effect];
    if (emitter.object != &effect.object()) {
        emitter = Emitter{};
        emitter.object = &effect.object();
        // room for the steady count up front, so a busy effect does not grow its list mid-battle
        emitter.particles.reserve(static_cast<std::size_t>(std::max(0.0f, effect.rate * effect.lifetime)) + 8);
    }
    emitter.seen = true;
    if (emitter.plays != effect.plays) {
        emitter.plays = effect.plays;
        emitter.emitting_for = 0;
        emitter.owed = 0;
    }

    for (Particle& p : emitter.particles) {
        p.age += delta;
        p.position += p.velocity * delta;
    }
    std::erase_if(emitter.particles, [](const Particle& p) { return p.age >= p.lifetime; });

    const bool emitting = effect.playing && (effect.looping || emitter.emitting_for < effect.duration);
    if (!emitting || delta <= 0 || effect.rate <= 0) return;
    float window = delta;
    if (!effect.looping) window = std::min(delta, effect.duration - emitter.emitting_for);
    emitter.emitting_for += delta;
    emitter.owed = std::min(emitter.owed + effect.rate * window, kMostPerFrame);
    const vec3 origin = effect.object().position();
    const float lifetime = effect.lifetime > 0 ? effect.lifetime : 1.0f;
    // a hair of slack, so 20 a second over four frames of 0.05 s makes four, rounding or not
    for (; emitter.owed >= 1.0f - 1e-3f; emitter.owed -= 1.0f)
        emitter.particles.push_back({origin, random_direction() * effect.speed, 0.0f, lifetime});
}

void ParticleSimulation::finish_frame() {
    std::erase_if(emitters_, [](const auto& entry) { return !entry.second.seen; });
    for (auto& [effect, emitter] : emitters_) emitter.seen = false;
}

const std::vector<Particle>& ParticleSimulation::particles_of(const ParticleEffect& effect) const {
    static const std::vector<Particle> none;
    auto found = emitters_.find(&effect);
    return found == emitters_.end() ? none : found->second.particles;
}

std::size_t ParticleSimulation::particle_count() const {
    std::size_t count = 0;
    for (const auto& [effect, emitter] : emitters_) count += emitter.particles.size();
    return count;
}

}  // namespace sg::render
