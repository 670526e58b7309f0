#pragma once
// Reads a model (a glTF 2.0 binary under assets/models) into plain vertex data in the game's axes,
// ready to upload. Needs no GL, so it is tested and checked on its own.
//
// The model scripts draw with +z forward and +y up, as the game does; glTF is right-handed, the
// game left-handed, so z is negated on the way in and each triangle's winding turned to keep its
// front outside.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"

namespace sg::render {

struct ModelVertex {
    vec3 position;
    vec3 normal;
    vec4 color;  // the model's vertex colour, white where it has none; its alpha is how much of
                 // a material's picture shows there
    vec2 uv;     // (0, 0) the picture's bottom-left, as the primitive meshes have it
};

struct ModelData {
    std::vector<ModelVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles
    vec3 centre{0};                      // of a sphere holding every vertex
    float radius = 0;
};

struct ModelLoad {
    ModelData data;
    std::string far_level;     // the model drawn in its place when it is small on screen ("" none)
    std::string shadow_level;  // the model that casts its shadow at every size ("" none: its own)
    std::string error;      // empty when it loaded; otherwise what is wrong, naming the file
    std::string warning;    // something wrong that still lets it load (a level named badly)
    bool ok() const { return error.empty(); }
};

// Every mesh of the file's default scene with its nodes' transforms, as one list of triangles.
// Triangles only; a missing file, a broken one or a primitive of another kind is an error. A node's
// extras may name the model's far level ({"far_level": "enemies/enemy_3_far"}) and its shadow caster
// ({"shadow_level": "enemies/enemy_3_shadow"}).
ModelLoad load_model(const std::filesystem::path& file);

// A model and the levels it names: its far level and its shadow caster. One that is missing,
// broken or outside assets/models is left out with a warning: without a far level the model is
// drawn at full detail at every size, without a shadow caster it casts its own shadow.
struct ModelLevels {
    ModelLoad near;                   // its error says why the model itself did not load
    std::optional<ModelData> far;     // loaded, when named
    std::optional<ModelData> shadow;  // the same
    std::string warning;              // why a named level is left out; empty when nothing is
};
ModelLevels load_model_levels(const std::filesystem::path& assets, const std::string& name);

// assets/models/<name>.glb, for a Renderer's `model`; names that would leave the folder get none.
std::filesystem::path model_file(const std::filesystem::path& assets, const std::string& name);

}  // namespace sg::render
