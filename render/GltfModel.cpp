/*
 * Turns a binary glTF file into one flat list of vertices and triangle indices, with a bounding
 * sphere. A name is first checked and made into a path, then tinygltf parses the file, and the
 * scene's nodes are walked from the roots down, each primitive being moved by its node's transform
 * and appended to the same ModelData. Whatever breaks on the way throws Failure, which load_model
 * turns into an error text with nothing half built left beside it. Coordinates are mirrored in z
 * as they are stored, so triangle order is reversed too. A model may name a far level and a shadow
 * level, which are loaded the same way.
 */
#include "render/GltfModel.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

// the models carry no pictures: tinygltf's image reading stays out
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

namespace sg::render {

namespace {

// Each thing wrong that still lets a model load, in one line.
void add_warning(std::string& warning, const std::string& why) {
    if (!warning.empty()) warning += "; ";
    warning += why;
}

// Carries only the reason; load_model catches it and puts the file's name in front.
struct Failure {
    std::string what;
};

// Element `index` of an accessor, as up to four floats (normalised integers scaled to 0..1).
class AccessorReader {
public:
    // Follows accessor, buffer view and buffer, checking each index before using it, so that read
    // and index can do plain pointer arithmetic. The reader points into `model`, which must
    // outlive it and stay unchanged. `what` serves only the error texts.
    AccessorReader(const tinygltf::Model& model, int accessor_index, const char* what) {
        if (accessor_index < 0 || accessor_index >= static_cast<int>(model.accessors.size()))
            throw Failure{std::string("no accessor for ") + what};
        accessor_ = &model.accessors[static_cast<std::size_t>(accessor_index)];
        if (accessor_->sparse.isSparse) throw Failure{std::string(what) + " is sparse"};
        if (accessor_->bufferView < 0 || accessor_->bufferView >= static_cast<int>(model.bufferViews.size()))
            throw Failure{std::string(what) + " has no buffer view"};
        const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(accessor_->bufferView)];
        if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size()))
            throw Failure{std::string(what) + " has no buffer"};
        const std::vector<unsigned char>& buffer = model.buffers[static_cast<std::size_t>(view.buffer)].data;
        components_ = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor_->type));
        component_size_ = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor_->componentType));
        if (components_ <= 0 || component_size_ <= 0) throw Failure{std::string(what) + " has an unknown type"};
        const int stride = accessor_->ByteStride(view);
        // A stride that is not positive becomes 0, which is smaller than any element, so the check
        // below refuses it unless the accessor is empty.
        stride_ = stride > 0 ? static_cast<std::size_t>(stride) : 0;
        // The last element needs only its own size, not a whole stride: ten elements of three
        // floats (12 bytes) at stride 16 end at 9 * 16 + 12 = 156 bytes past the start, not 160.
        const std::size_t element = static_cast<std::size_t>(components_) * static_cast<std::size_t>(component_size_);
        const std::size_t start = view.byteOffset + accessor_->byteOffset;
        const std::size_t count = accessor_->count;
        // every element must lie inside both the view and the buffer: a file that says otherwise
        // is broken, and reading past it would read memory that is not the model's
        if (count > 0 && (stride_ < element || start + (count - 1) * stride_ + element > view.byteOffset + view.byteLength ||
                          view.byteOffset + view.byteLength > buffer.size()))
            throw Failure{std::string(what) + " runs past its buffer"};
        data_ = buffer.data() + start;
    }

    std::size_t count() const { return accessor_->count; }
    int components() const { return components_; }

    // Components the accessor lacks keep the fallback's value: a colour of three numbers read with
    // vec4(1) gets alpha 1. The caller keeps `index` below count(); it is not checked here.
    vec4 read(std::size_t index, vec4 fallback = vec4(0, 0, 0, 1)) const {
        const unsigned char* at = data_ + index * stride_;
        vec4 out = fallback;
        for (int c = 0; c < components_ && c < 4; ++c) out[c] = component(at + c * component_size_);
        return out;
    }

    // memcpy is used because the bytes in the file's buffer need not be aligned for the wider
    // types. As in read, `i` must be below count().
    std::uint32_t index(std::size_t i) const {
        const unsigned char* at = data_ + i * stride_;
        switch (accessor_->componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return *at;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: { std::uint16_t v; std::memcpy(&v, at, 2); return v; }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: { std::uint32_t v; std::memcpy(&v, at, 4); return v; }
            default: throw Failure{"indices are not unsigned integers"};
        }
    }

private:
    float component(const unsigned char* at) const {
        switch (accessor_->componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: { float v; std::memcpy(&v, at, 4); return v; }
            // A byte of 51 reads as 0.2 when the accessor is normalised and as 51 when it is not.
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return static_cast<float>(*at) / (accessor_->normalized ? 255.0f : 1.0f);
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t v;
                std::memcpy(&v, at, 2);
                return static_cast<float>(v) / (accessor_->normalized ? 65535.0f : 1.0f);
            }
            default: throw Failure{"an attribute of an unsupported component type"};
        }
    }

    const tinygltf::Accessor* accessor_ = nullptr;
    const unsigned char* data_ = nullptr;
    std::size_t stride_ = 0;
    int components_ = 0, component_size_ = 0;
};

// A full matrix of 16 numbers wins over the separate parts. Otherwise the result is translation *
// rotation * scale, so a point is scaled first and moved last: with scale 2 and translation 5
// along x, x = 1 ends at 7. Parts that are absent count as identity.
glm::mat4 node_matrix(const tinygltf::Node& node) {
    if (node.matrix.size() == 16) {
        glm::dmat4 m = glm::make_mat4(node.matrix.data());
        return glm::mat4(m);
    }
    glm::mat4 m(1.0f);
    if (node.translation.size() == 3)
        m = glm::translate(m, vec3(static_cast<float>(node.translation[0]), static_cast<float>(node.translation[1]),
                                   static_cast<float>(node.translation[2])));
    // glTF stores a quaternion as x, y, z, w, while glm's constructor takes w first, hence element
    // 3 in front.
    if (node.rotation.size() == 4)
        m *= glm::mat4_cast(glm::quat(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                                      static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
    if (node.scale.size() == 3)
        m = glm::scale(m, vec3(static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]),
                               static_cast<float>(node.scale[2])));
    return m;
}

// Appends one primitive to `out`, already moved into the model's space. It may throw after adding
// vertices; load_model then discards the whole of the data.
void add_primitive(const tinygltf::Model& model, const tinygltf::Primitive& primitive, const glm::mat4& transform,
                   ModelData& out) {
    // A mode of -1 means none was set, and glTF's default is triangles.
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1) throw Failure{"a primitive is not triangles"};
    const auto attribute = [&](const char* name) {
        auto found = primitive.attributes.find(name);
        return found == primitive.attributes.end() ? -1 : found->second;
    };
    if (attribute("POSITION") < 0) throw Failure{"a primitive has no positions"};
    AccessorReader positions(model, attribute("POSITION"), "POSITION");
    if (positions.components() != 3) throw Failure{"POSITION is not three numbers"};
    const std::size_t count = positions.count();
    std::optional<AccessorReader> normals, colors, uvs;
    if (attribute("NORMAL") >= 0) normals.emplace(model, attribute("NORMAL"), "NORMAL");
    if (attribute("COLOR_0") >= 0) colors.emplace(model, attribute("COLOR_0"), "COLOR_0");
    if (attribute("TEXCOORD_0") >= 0) uvs.emplace(model, attribute("TEXCOORD_0"), "TEXCOORD_0");
    // One loop index reads all the attributes below, so each one present must have exactly as many
    // elements as the positions.
    if ((normals && normals->count() != count) || (colors && colors->count() != count) || (uvs && uvs->count() != count))
        throw Failure{"a primitive's attributes differ in length"};

    // The inverse transpose keeps normals perpendicular under uneven scaling: with x doubled, the
    // normal of a slope along (1, 1, 0) becomes (0.5, 1, 0) before it is normalised.
    const glm::mat3 normal_transform = glm::transpose(glm::inverse(glm::mat3(transform)));
    // A primitive's indices count from its own first vertex. With 24 vertices already stored, its
    // vertex 2 is number 26 in the shared list.
    const auto first = static_cast<std::uint32_t>(out.vertices.size());
    for (std::size_t i = 0; i < count; ++i) {
        vec3 p = vec3(transform * vec4(vec3(positions.read(i)), 1.0f));
        vec3 n = normals ? glm::normalize(normal_transform * vec3(normals->read(i))) : vec3(0, 1, 0);
        vec4 c = colors ? colors->read(i, vec4(1)) : vec4(1);
        // glTF's v runs down the picture
        vec2 uv = uvs ? vec2(uvs->read(i)) : vec2(0);
        // Positions and normals are mirrored in z together, so lighting still matches the surface;
        // (1, 2, 3) is stored as (1, 2, -3).
        out.vertices.push_back({vec3(p.x, p.y, -p.z), vec3(n.x, n.y, -n.z), c, vec2(uv.x, 1.0f - uv.y)});
    }
    std::vector<std::uint32_t> triangle;
    if (primitive.indices >= 0) {
        AccessorReader indices(model, primitive.indices, "indices");
        if (indices.count() % 3 != 0) throw Failure{"the indices are not whole triangles"};
        for (std::size_t i = 0; i < indices.count(); i += 3) {
            const std::uint32_t a = indices.index(i), b = indices.index(i + 1), c = indices.index(i + 2);
            // Compared before `first` is added, so an index cannot reach into another primitive's
            // vertices either.
            if (a >= count || b >= count || c >= count) throw Failure{"an index names no vertex"};
            // Mirroring z reverses the winding, and swapping the last two corners restores it:
            // with `first` at 24, the triangle 0, 1, 2 is stored as 24, 26, 25.
            out.indices.insert(out.indices.end(), {first + a, first + c, first + b});
        }
    } else {
        if (count % 3 != 0) throw Failure{"the vertices are not whole triangles"};
        // Without indices, each three vertices in a row form a triangle, with the same swap of
        // corners.
        for (std::uint32_t i = 0; i < count; i += 3) out.indices.insert(out.indices.end(), {first + i, first + i + 2, first + i + 1});
    }
}

// The centre is the middle of the axis-aligned box around the vertices. With no vertices, centre
// and radius are left as they were.
void bound(ModelData& data) {
    if (data.vertices.empty()) return;
    vec3 low = data.vertices.front().position, high = low;
    for (const ModelVertex& v : data.vertices) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
    }
    data.centre = (low + high) * 0.5f;
    float radius = 0;
    // Measuring to the farthest vertex, not to the box's corner, gives a sphere that is never
    // larger than the one around the box.
    for (const ModelVertex& v : data.vertices) radius = std::max(radius, glm::distance(v.position, data.centre));
    data.radius = radius;
}

}  // namespace

// Trouble with the file comes back in `error`, while `warning` holds what did not stop the model
// from loading.
ModelLoad load_model(const std::filesystem::path& file) {
    ModelLoad result;
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string error, warning;
    const std::string name = file.string();
    std::error_code ec;
    // The overload with an error code answers false where the other would throw, for instance on a
    // folder that may not be read.
    if (!std::filesystem::is_regular_file(file, ec)) {
        result.error = name + ": no such model file";
        return result;
    }
    if (!loader.LoadBinaryFromFile(&model, &error, &warning, name)) {
        result.error = name + ": not a readable glTF binary" + (error.empty() ? "" : " (" + error + ")");
        return result;
    }
    try {
        // a node's extras may name another model that stands in for this one
        const auto read_level_name = [&](const tinygltf::Node& node, const char* key, const char* instead, std::string& out) {
            // Runs for every node walked, and a node without the key leaves `out` alone, so when
            // several nodes name a level the last one visited wins. An empty or non-text value
            // adds a warning and keeps any name found earlier.
            if (!node.extras.IsObject() || !node.extras.Has(key)) return;
            const tinygltf::Value& level = node.extras.Get(key);
            if (level.IsString() && !level.Get<std::string>().empty()) {
                out = level.Get<std::string>();
                return;
            }
            add_warning(result.warning, name + ": its " + key + " is not a model's name; " + instead);
        };
        // A std::function, because the lambda has to call itself by name. Parents come before
        // their children, and each child receives the transform accumulated so far.
        std::function<void(int, const glm::mat4&)> walk = [&](int index, const glm::mat4& parent) {
            if (index < 0 || index >= static_cast<int>(model.nodes.size())) throw Failure{"a node that is not there"};
            const tinygltf::Node& node = model.nodes[static_cast<std::size_t>(index)];
            // The parent's matrix stands on the left, so a vertex passes through its own node
            // first and the root last.
            const glm::mat4 transform = parent * node_matrix(node);
            read_level_name(node, "far_level", "it is drawn at full detail at every size", result.far_level);
            read_level_name(node, "shadow_level", "it casts its own shadow", result.shadow_level);
            if (node.mesh >= 0) {
                if (node.mesh >= static_cast<int>(model.meshes.size())) throw Failure{"a mesh that is not there"};
                for (const tinygltf::Primitive& p : model.meshes[static_cast<std::size_t>(node.mesh)].primitives)
                    add_primitive(model, p, transform, result.data);
            }
            for (int child : node.children) walk(child, transform);
        };
        // A file that names no default scene uses its first; one with no scenes at all fails the
        // check that follows.
        const int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
        if (scene >= static_cast<int>(model.scenes.size())) throw Failure{"no scene"};
        for (int root : model.scenes[static_cast<std::size_t>(scene)].nodes) walk(root, glm::mat4(1.0f));
        if (result.data.indices.empty()) throw Failure{"no triangles"};
    } catch (const Failure& failure) {
        // A failure can come midway through the walk, so everything gathered until then is
        // dropped, warnings included, and the result carries the error alone.
        result.data = {};
        result.far_level.clear();
        result.shadow_level.clear();
        result.warning.clear();
        result.error = name + ": " + failure.what;
        return result;
    }
    // Needs the complete vertex list, so it waits until each node has been walked.
    bound(result.data);
    return result;
}

namespace {

// One of the levels a model names, or nothing, with why added to `warning`.
std::optional<ModelData> load_level(const std::filesystem::path& assets, const std::filesystem::path& file,
                                    const std::string& level, const char* what, const char* instead, std::string& warning) {
    // No level named is the ordinary case and gives no warning.
    if (level.empty()) return std::nullopt;
    const std::filesystem::path level_file = model_file(assets, level);
    if (level_file.empty()) {
        add_warning(warning, file.string() + ": its " + what + " \"" + level +
                                 "\" is not a path inside assets/models; it " + instead);
        return std::nullopt;
    }
    // Loads that one file and does not follow the levels it names in turn, so two models naming
    // each other cannot loop.
    ModelLoad load = load_model(level_file);
    if (!load.ok()) {
        add_warning(warning, load.error + "; " + file.string() + " " + instead);
        return std::nullopt;
    }
    // The data is a member of a local, which return would copy; the move hands over the vertex and
    // index lists instead.
    return std::move(load.data);
}

}  // namespace

// The near model decides success: if it fails, the other two are not tried. A far or shadow level
// that fails only adds a warning and stays empty, and the near model remains usable.
ModelLevels load_model_levels(const std::filesystem::path& assets, const std::string& name) {
    ModelLevels levels;
    const std::filesystem::path file = model_file(assets, name);
    if (file.empty()) {
        levels.near.error = "model \"" + name + "\": not a path inside assets/models";
        return levels;
    }
    levels.near = load_model(file);
    // Starts from the near model's own warnings; both load_level calls append to this same string.
    levels.warning = levels.near.warning;
    if (!levels.near.ok()) return levels;
    levels.far = load_level(assets, file, levels.near.far_level, "far level", "is drawn at full detail at every size", levels.warning);
    levels.shadow = load_level(assets, file, levels.near.shadow_level, "shadow caster", "casts its own shadow", levels.warning);
    return levels;
}

// Gives an empty path for a name it refuses, which callers must test for. "units/tank" becomes
// models/units/tank.glb under `assets`.
std::filesystem::path model_file(const std::filesystem::path& assets, const std::string& name) {
    // The backslash is refused because Windows takes it as a separator, which the split on '/'
    // would not see.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return {};
    std::size_t start = 0;
    // The <= lets a trailing slash be caught: for "a/" the second round starts at 2, the name's
    // length, and finds an empty part. For "ab", start becomes 3 and the loop ends.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return {};
        start = end + 1;
    }
    return assets / "models" / (name + ".glb");
}

}  // namespace sg::render
