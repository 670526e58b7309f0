/*
 * Maps the names written in scene files to component types, and adds the engine's own types to
 * that map. SceneBuilder refuses a component whose name is not here, so registration comes before
 * building.
 */
#include "engine/Registry.h"

#include <algorithm>

#include "engine/ads/SponsorCard.h"
#include "platform/camera.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/sound.h"
#include "platform/ui.h"

namespace sg {

// Keeps the address, so the TypeInfo must outlive the registry. A second type of the same name
// replaces the first.
void Registry::add(const TypeInfo& type) { types_[type.name] = &type; }

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = types_.find(std::string(name));
    return it == types_.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, type] : types_) out.push_back(name);
    // The map has no order of its own; sorting gives the same list on each run.
    std::sort(out.begin(), out.end());
    return out;
}

void register_engine_components(Registry& registry) {
    registry.add<Camera>();
    registry.add<Body>();
    registry.add<BoxCollider>();
    registry.add<SphereCollider>();
    registry.add<Renderer>();
    registry.add<LineStrip>();
    registry.add<ParticleEffect>();
    registry.add<Animator>();
    registry.add<Light>();
    registry.add<Environment>();
    registry.add<SoundSource>();
    registry.add<Canvas>();
    registry.add<ScreenRect>();
    registry.add<Label>();
    registry.add<Image>();
    registry.add<Picture>();
    registry.add<Button>();
    registry.add<Slider>();
    registry.add<SponsorCard>();
}

}  // namespace sg
