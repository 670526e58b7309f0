#pragma once
// A find made every frame, kept until something it could see has changed: an object of its name
// came, went or was renamed, or it or one above it was shown, hidden, renamed or moved under
// another parent (see Scene::name_stamp). Objects of other names coming and going leave it alone.
#include <cstdint>
#include <string_view>

#include "platform/scene.h"

namespace sg {

class KeptFind {
public:
    // What scene.find(name_or_path) gives now. Each KeptFind is asked for one name or path only.
    Object* find(const Scene& scene, std::string_view name_or_path) {
        if (!keyed_) {
            const std::size_t slash = name_or_path.rfind('/');
            key_ = scene.name_key(slash == std::string_view::npos ? name_or_path : name_or_path.substr(slash + 1));
            keyed_ = true;
        }
        const std::uint64_t stamp = scene.name_stamp(key_);
        if (stamp != stamp_) {
            found_ = scene.find(name_or_path);
            stamp_ = stamp;
        }
        return found_;
    }
    // False when the next find may give something else than the last one did.
    bool holds(const Scene& scene) const { return keyed_ && scene.name_stamp(key_) == stamp_; }
    // What the last find gave, and the name's stamp then (0: not found yet).
    Object* found() const { return found_; }
    std::uint64_t stamp() const { return stamp_; }

private:
    Object* found_ = nullptr;
    std::uint64_t stamp_ = 0;  // the name's stamp when found; 0: never (stamps start above it)
    std::uint32_t key_ = 0;
    bool keyed_ = false;
};

}  // namespace sg
