#pragma once
// A mesh's corners shared where they stand on the same spot, for drawing that needs nothing but
// the position (the sun's shadow map). A flat-shaded mesh gives each face its own corners for their
// normals; the shadow map does not care, and a software rasteriser shades every corner it is given,
// so sharing them spares most of that pass's vertex work.
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/math.h"

namespace sg::render {

struct SharedPositions {
    std::vector<vec3> positions;
    std::vector<std::uint32_t> indices;  // the same triangles, in the same order and winding
};

template <class Vertex, class Index>
SharedPositions share_positions(const std::vector<Vertex>& vertices, const std::vector<Index>& indices) {
    struct Key {
        std::uint32_t x, y, z;
        bool operator==(const Key&) const = default;
    };
    struct Hash {
        std::size_t operator()(const Key& k) const {
            return (static_cast<std::size_t>(k.x) * 73856093u) ^ (static_cast<std::size_t>(k.y) * 19349663u) ^
                   (static_cast<std::size_t>(k.z) * 83492791u);
        }
    };
    SharedPositions shared;
    std::unordered_map<Key, std::uint32_t, Hash> index_of;
    std::vector<std::uint32_t> remap(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        // the same bits: -0 and 0 stay apart, which costs a corner now and then and nothing else
        const vec3 p = vertices[i].position;
        Key key{};
        std::memcpy(&key.x, &p.x, sizeof(float));
        std::memcpy(&key.y, &p.y, sizeof(float));
        std::memcpy(&key.z, &p.z, sizeof(float));
        auto [found, added] = index_of.try_emplace(key, static_cast<std::uint32_t>(shared.positions.size()));
        if (added) shared.positions.push_back(p);
        remap[i] = found->second;
    }
    shared.indices.reserve(indices.size());
    for (Index index : indices) shared.indices.push_back(remap[index]);
    return shared;
}

}  // namespace sg::render
