#pragma once
// Component types by the names scene files use.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/fields.h"

namespace sg {

class Registry {
public:
    template <class T>
    void add() {
        add(T::static_type());
    }
    void add(const TypeInfo& type);
    const TypeInfo* find(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    std::unordered_map<std::string, const TypeInfo*> types_;
};

// The engine's own components: camera, colliders, body, renderer, line strip, particle effect,
// animator, light, sound source and the screen controls.
void register_engine_components(Registry& registry);

}  // namespace sg
