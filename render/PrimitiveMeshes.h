#pragma once
// The primitive meshes a Renderer names, as vertex data built once at start-up. Each fits the unit
// cube centred on the origin (the scenes scale a cylinder by its height, so it is 1 tall, not 2),
// with outward normals and counter-clockwise front faces.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace sg::render {

enum class Primitive : std::uint8_t { box, cylinder, cone, sphere, plane, quad, count };

// How finely a round mesh is cut: 16 segments round at full detail, 8 for shapes a couple of
// dozen pixels across and 6 for dots of a few pixels, where nobody sees the facets. Boxes and flat
// meshes are the same at every level.
enum class Detail : std::uint8_t { full, far, tiny, count };

struct MeshVertex {
    vec3 position;
    vec3 normal;
    vec2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;  // triangles
};

// "box", "cylinder", "cone", "sphere", "plane"; anything else has no primitive.
std::optional<Primitive> primitive_named(std::string_view name);

// plane: 1 x 1 in x and z, facing +y. quad: 1 x 1 in x and y, facing -z (towards a camera looking
// along +z), for billboards.
MeshData build_primitive(Primitive primitive, Detail detail = Detail::full);

}  // namespace sg::render
