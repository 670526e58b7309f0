#include "render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <ostream>

#include <glm/gtc/matrix_transform.hpp>

#include "render/FacingTurn.h"
#include "render/GlBuffers.h"
#include "render/GltfModel.h"
#include "engine/AssetResources.h"
#include "render/ViewProjection.h"
#include "platform/camera.h"

namespace sg::render {

namespace {

// Lit per vertex: the models are flat-shaded and coarse enough that per-pixel light looks the same,
// and a software rasteriser pays for every instruction of the fragment stage once per pixel. The
// fragment stage only looks up the sun's shadow and mixes in the haze. A model's vertex colour
// tints it (a primitive's is a constant white); its alpha is how much of the picture shows.
const char* kMeshVertex = R"(
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
layout(location = 7) in vec4 i_normal0;
layout(location = 8) in vec4 i_normal1;
layout(location = 9) in vec4 i_normal2;
layout(location = 10) in vec4 i_color;
layout(location = 11) in vec4 i_uv;
layout(location = 12) in vec4 a_color;
uniform mat4 u_view_projection;
uniform mat4 u_light_matrix;
uniform vec3 u_to_light;
uniform vec3 u_light_color;
uniform vec3 u_sky_ambient;
uniform vec3 u_ground_ambient;
uniform vec3 u_eye;
uniform vec2 u_fog;  // start, 1 / (end - start); 1 / 0 means none
uniform vec3 u_haze;
out vec2 v_uv;
out vec4 v_color;  // what the shade and the haze give, and the alpha
out vec3 v_sun;    // what the sun adds where it reaches, through the haze
out vec2 v_extra;  // picture weight, haze
out vec3 v_shadow;
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    vec4 world = model * vec4(a_position, 1.0);
    gl_Position = u_view_projection * world;
    vec3 n = normalize(mat3(i_normal0.xyz, i_normal1.xyz, i_normal2.xyz) * a_normal);
    float diffuse = max(dot(n, u_to_light), 0.0);
    vec3 ambient = mix(u_ground_ambient, u_sky_ambient, n.y * 0.5 + 0.5);
    vec3 base = i_color.rgb * a_color.rgb;
    float lit = i_normal0.w;
    // the haze mixes in linearly, so it is worked out here for both parts of the light and the
    // fragment stage only adds the sun where the shadow map lets it through
    float haze = clamp((distance(world.xyz, u_eye) - u_fog.x) * u_fog.y, 0.0, 1.0) * lit;
    v_color = vec4(mix(base * mix(vec3(1.0), ambient, lit), u_haze, haze), i_color.a);
    v_sun = base * u_light_color * (diffuse * lit * (1.0 - haze));
    v_extra = vec2(a_color.a, haze);
    v_shadow = (u_light_matrix * world).xyz;
    v_uv = a_uv * i_uv.xy + i_uv.zw;
}
)";

// Hardware comparison with a linear filter: four shadow-map texels blended in one look-up. The map's
// outermost ring of texels is always clear, and a depth map's reference is clamped to 0..1 before
// the comparison, so beyond the map there is no shadow without a test of where the point lies.
const char* kShadowLookup = R"(
uniform highp sampler2DShadow u_shadow_map;
float sunlight(vec3 at) { return texture(u_shadow_map, at); }
)";

const char* kMeshFragmentHead = R"(
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
in vec3 v_sun;
in vec2 v_extra;
in highp vec3 v_shadow;
out vec4 o_color;
)";

const char* kMeshFragmentMain = R"(
uniform sampler2D u_texture;
uniform highp vec3 u_haze;
void main() {
    // pictures are uploaded top row first; mesh uv (0, 0) is the picture's bottom-left
    vec4 picture = mix(vec4(1.0), texture(u_texture, vec2(v_uv.x, 1.0 - v_uv.y)), v_extra.x);
    // the picture tints the light, not the haze in front of it
    vec3 haze = u_haze * v_extra.y;
    vec3 c = (v_color.rgb - haze + v_sun * sunlight(v_shadow)) * picture.rgb + haze;
    o_color = vec4(c, v_color.a * picture.a);
}
)";

// The same without a picture: most meshes have none, and skipping the texture read spares the
// cost of their pixels.
const char* kPlainMeshFragmentMain = R"(
void main() { o_color = vec4(v_color.rgb + v_sun * sunlight(v_shadow), v_color.a); }
)";

// Where a corner of an instance lands on screen: what the shadow map's and the glows' vertex stages
// share.
const char* kPlacedCorner = R"(
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
uniform mat4 u_view_projection;
vec4 placed() { return u_view_projection * (mat4(i_model0, i_model1, i_model2, i_model3) * vec4(a_position, 1.0)); }
)";

// What glows (bolts, flames, bars, flashes) takes neither the sun nor its shadow nor the haze: its
// corners need only their place and colour, and the software rasteriser shades every corner of
// every falling bolt and flame ball on the drawing thread.
const char* kUnlitMeshVertexMain = R"(
layout(location = 10) in vec4 i_color;
layout(location = 12) in vec4 a_color;
out vec4 v_color;
void main() {
    gl_Position = placed();
    v_color = vec4(i_color.rgb * a_color.rgb, i_color.a);
}
)";

// And its pixels take that colour as it is, with no shadow look-up.
const char* kUnlitMeshFragment = R"(
precision mediump float;
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";

// The shadow map: depth only, from the sun.
const char* kDepthVertexMain = "void main() { gl_Position = placed(); }\n";

const char* kDepthFragment = R"(
precision mediump float;
out vec4 o_color;
void main() { o_color = vec4(1.0); }
)";

std::string placed_corner_vertex(const char* main) { return std::string(kPlacedCorner) + main; }

std::string mesh_fragment(bool picture) {
    return std::string(kMeshFragmentHead) + kShadowLookup + (picture ? kMeshFragmentMain : kPlainMeshFragmentMain);
}

const char* kRibbonVertex = R"(
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_view_projection;
out vec2 v_uv;
out vec4 v_color;
void main() {
    gl_Position = u_view_projection * vec4(a_position, 1.0);
    v_uv = a_uv;
    v_color = a_color;
}
)";

const char* kRibbonFragment = R"(
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() { o_color = v_color * texture(u_texture, vec2(v_uv.x, 1.0 - v_uv.y)); }
)";

// Each particle's triangle is laid out on the CPU, facing the camera: drawn instanced, the software
// rasteriser would run its whole vertex pipeline once per particle for three corners.
const char* kSpriteVertex = R"(
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_corner;
layout(location = 2) in vec4 a_color;
uniform mat4 u_view_projection;
out vec2 v_corner;
out vec4 v_color;
void main() {
    gl_Position = u_view_projection * vec4(a_position, 1.0);
    v_corner = a_corner;
    v_color = a_color;
}
)";

const char* kSpriteFragment = R"(
precision mediump float;
in vec2 v_corner;
in vec4 v_color;
out vec4 o_color;
void main() {
    // a soft round dot rather than a square; the corners blend to nothing, so nothing is discarded.
    // Whole out to 0.3 of the squared radius, then fading straight to its edge: a smoothstep's
    // curve costs the software rasteriser about a millisecond a frame over a sky full of sparks
    float fade = clamp((1.0 - dot(v_corner, v_corner)) * 1.43, 0.0, 1.0);
    o_color = vec4(v_color.rgb, v_color.a * fade);
}
)";

const std::string kMainTexture = "_MainTex";

// The sun's shadow map, texels a side: about 8 cm of ground each at the scenes' shadow distance,
// which reaches past every caster on the field from the battle's view. Its depth is kept in 16
// bits, steps of under 2 mm over the sun's depth range, finer than any caster is thick. Small in
// bytes (1.1 MB), so a software rasteriser's look-ups into it miss its caches less.
constexpr GLsizei kShadowSize = 768;

// Where nothing lights the scene but its directional light (a scene without an Environment).
constexpr float kPlainAmbient = 0.42f;

// Materials and renderer colours at or above this draw as opaque.
constexpr float kOpaque = 0.999f;

void set_matrix(GLint location, const glm::mat4& matrix) { glUniformMatrix4fv(location, 1, GL_FALSE, &matrix[0][0]); }

}  // namespace

SceneRenderer::SceneRenderer(TextureCache& textures, std::ostream& warnings)
    : textures_(textures),
      warnings_(warnings),
      plain_mesh_shader_("plain mesh", kMeshVertex, mesh_fragment(false).c_str()),
      depth_shader_("shadow", placed_corner_vertex(kDepthVertexMain).c_str(), kDepthFragment),
      mesh_shader_("mesh", kMeshVertex, mesh_fragment(true),
                   [](const ShaderProgram& program) {
                       glUniform1i(program.uniform("u_texture"), 0);
                       glUniform1i(program.uniform("u_shadow_map"), 1);
                   }),
      unlit_mesh_shader_("unlit mesh", placed_corner_vertex(kUnlitMeshVertexMain), kUnlitMeshFragment),
      ribbon_shader_("line strip", kRibbonVertex, kRibbonFragment,
                     [](const ShaderProgram& program) { glUniform1i(program.uniform("u_texture"), 0); }),
      sprite_shader_("particle", kSpriteVertex, kSpriteFragment),
      hand_over_(hand_over_helps(gl_renderer_name())) {
    glGenBuffers(1, &instance_buffer_);
    meshes_.resize(static_cast<std::size_t>(Primitive::count) * kDetails);
    // the primitives in the models' vertex layout, white: the software rasteriser compiles a shader
    // once for each layout it is drawn with, and a first frame with both would pay it twice
    std::vector<ModelVertex> vertices;
    for (std::size_t i = 0; i < meshes_.size(); ++i) {
        MeshData data = build_primitive(static_cast<Primitive>(i / kDetails), static_cast<Detail>(i % kDetails));
        vertices.clear();
        for (const MeshVertex& v : data.vertices) vertices.push_back({v.position, v.normal, vec4(1), v.uv});
        Mesh& mesh = meshes_[i];
        mesh.radius = 0.8660254f;  // every primitive fits the unit cube
        glGenVertexArrays(1, &mesh.vao);
        glBindVertexArray(mesh.vao);
        mesh.vertices = upload_buffer(GL_ARRAY_BUFFER, vertices.data(), vertices.size() * sizeof(ModelVertex));
        mesh.indices = upload_buffer(GL_ELEMENT_ARRAY_BUFFER, data.indices.data(), data.indices.size() * sizeof(std::uint16_t));
        mesh.index_count = static_cast<GLsizei>(data.indices.size());
        point_model_attributes();
        upload_shadow_mesh(mesh, share_positions(data.vertices, data.indices));
    }

    glGenVertexArrays(1, &ribbon_vao_);
    glBindVertexArray(ribbon_vao_);
    glGenBuffers(1, &ribbon_vertices_);
    glGenBuffers(1, &ribbon_indices_);
    glBindBuffer(GL_ARRAY_BUFFER, ribbon_vertices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ribbon_indices_);
    float_attribute(0, 3, sizeof(RibbonVertex), offsetof(RibbonVertex, position));
    float_attribute(1, 2, sizeof(RibbonVertex), offsetof(RibbonVertex, uv));
    float_attribute(2, 4, sizeof(RibbonVertex), offsetof(RibbonVertex, color));

    glGenVertexArrays(1, &sprite_vao_);
    glBindVertexArray(sprite_vao_);
    glGenBuffers(1, &sprite_buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, sprite_buffer_);
    float_attribute(0, 3, sizeof(SpriteVertex), offsetof(SpriteVertex, position));
    float_attribute(1, 2, sizeof(SpriteVertex), offsetof(SpriteVertex, corner));
    float_attribute(2, 4, sizeof(SpriteVertex), offsetof(SpriteVertex, color));
    glBindVertexArray(0);

    // the sky in the meshes' layout: the software rasteriser compiles a shader for each layout
    glGenVertexArrays(1, &sky_vao_);
    glBindVertexArray(sky_vao_);
    glGenBuffers(1, &sky_vertices_);
    glGenBuffers(1, &sky_indices_);
    glBindBuffer(GL_ARRAY_BUFFER, sky_vertices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, sky_indices_);
    point_model_attributes();
    glBindVertexArray(0);

    // the shadows of what stands still, kept from frame to frame: only ever copied from
    glGenTextures(1, &kept_shadow_texture_);
    glBindTexture(GL_TEXTURE_2D, kept_shadow_texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &kept_shadow_framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, kept_shadow_framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, kept_shadow_texture_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);

    // the sun's depth, compared in the look-up (a linear filter blends four comparisons)
    glGenTextures(1, &shadow_texture_);
    glBindTexture(GL_TEXTURE_2D, shadow_texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadow_framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_texture_, 0);
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);

    plain_mesh_shader_.use();
    glUniform1i(plain_mesh_shader_.uniform("u_shadow_map"), 1);
}

SceneRenderer::~SceneRenderer() {
    for (Mesh& mesh : meshes_) delete_mesh(mesh);
    glDeleteBuffers(1, &instance_buffer_);
    glDeleteVertexArrays(1, &ribbon_vao_);
    glDeleteBuffers(1, &ribbon_vertices_);
    glDeleteBuffers(1, &ribbon_indices_);
    glDeleteVertexArrays(1, &sprite_vao_);
    glDeleteBuffers(1, &sprite_buffer_);
    glDeleteVertexArrays(1, &sky_vao_);
    glDeleteBuffers(1, &sky_vertices_);
    glDeleteBuffers(1, &sky_indices_);
    glDeleteFramebuffers(1, &shadow_framebuffer_);
    glDeleteTextures(1, &shadow_texture_);
    glDeleteFramebuffers(1, &kept_shadow_framebuffer_);
    glDeleteTextures(1, &kept_shadow_texture_);
}

void SceneRenderer::use_assets_of(World& world) {
    const std::filesystem::path& resources = world.asset_resources().root();
    if (resources.native() == resources_.native()) return;
    // another assets folder: its models are other files under the same names
    resources_ = resources;
    assets_ = resources.parent_path();
    const std::size_t primitives = static_cast<std::size_t>(Primitive::count) * kDetails;
    for (std::size_t i = primitives; i < meshes_.size(); ++i) delete_mesh(meshes_[i]);
    meshes_.resize(primitives);
    models_by_name_.clear();
    batches_.clear();
    still_casters_.forget();
}

// The bound vertex array reads the bound vertex buffer as ModelVertex and the instance buffer per instance.
void SceneRenderer::point_model_attributes() const {
    float_attribute(0, 3, sizeof(ModelVertex), offsetof(ModelVertex, position));
    float_attribute(1, 3, sizeof(ModelVertex), offsetof(ModelVertex, normal));
    float_attribute(2, 2, sizeof(ModelVertex), offsetof(ModelVertex, uv));
    float_attribute(12, 4, sizeof(ModelVertex), offsetof(ModelVertex, color));
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
    for (GLuint location = 3; location <= 11; ++location) glVertexAttribDivisor(location, 1);
}

void SceneRenderer::upload_shadow_mesh(Mesh& mesh, const SharedPositions& shared) {
    glGenVertexArrays(1, &mesh.shadow_vao);
    glBindVertexArray(mesh.shadow_vao);
    mesh.shadow_positions = upload_buffer(GL_ARRAY_BUFFER, shared.positions.data(), shared.positions.size() * sizeof(vec3));
    mesh.shadow_indices = upload_buffer(GL_ELEMENT_ARRAY_BUFFER, shared.indices.data(), shared.indices.size() * sizeof(std::uint32_t));
    mesh.shadow_index_count = static_cast<GLsizei>(shared.indices.size());
    float_attribute(0, 3, sizeof(vec3), 0);
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
    for (GLuint location = 3; location <= 6; ++location) glVertexAttribDivisor(location, 1);
    glBindVertexArray(0);
}

void SceneRenderer::delete_mesh(Mesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vertices);
    glDeleteBuffers(1, &mesh.indices);
    glDeleteVertexArrays(1, &mesh.shadow_vao);
    glDeleteBuffers(1, &mesh.shadow_positions);
    glDeleteBuffers(1, &mesh.shadow_indices);
}

std::uint32_t SceneRenderer::model_mesh(const std::string& name) {
    if (auto found = models_by_name_.find(name); found != models_by_name_.end()) return found->second;
    const ModelLevels levels = load_model_levels(assets_, name);
    if (!levels.near.ok()) {
        warnings_ << "warning: " << levels.near.error << "; drawn as a box\n";
        return models_by_name_[name] = kNoModel;
    }
    if (!levels.warning.empty()) warnings_ << "warning: " << levels.warning << "\n";
    // its shadow caster, when it has one, casts for it at every level
    const ModelData* caster = levels.shadow ? &*levels.shadow : nullptr;
    const std::uint32_t index = upload_model(levels.near.data, caster);
    if (levels.far) {
        const std::uint32_t far = upload_model(*levels.far, caster);
        meshes_[index].far = far;
    }
    return models_by_name_[name] = index;
}

std::uint32_t SceneRenderer::upload_model(const ModelData& data, const ModelData* caster) {
    Mesh mesh;
    glGenVertexArrays(1, &mesh.vao);
    glBindVertexArray(mesh.vao);
    mesh.vertices = upload_buffer(GL_ARRAY_BUFFER, data.vertices.data(), data.vertices.size() * sizeof(ModelVertex));
    mesh.indices = upload_buffer(GL_ELEMENT_ARRAY_BUFFER, data.indices.data(), data.indices.size() * sizeof(std::uint32_t));
    mesh.index_count = static_cast<GLsizei>(data.indices.size());
    mesh.index_type = GL_UNSIGNED_INT;
    mesh.centre = data.centre;
    mesh.radius = data.radius;
    point_model_attributes();
    const ModelData& cast = caster ? *caster : data;
    upload_shadow_mesh(mesh, share_positions(cast.vertices, cast.indices));
    glBindVertexArray(0);
    const auto index = static_cast<std::uint32_t>(meshes_.size());
    meshes_.push_back(mesh);
    return index;
}

std::uint32_t SceneRenderer::primitive_mesh(Primitive primitive, Detail detail) {
    return static_cast<std::uint32_t>(static_cast<std::size_t>(primitive) * kDetails + static_cast<std::size_t>(detail));
}

SceneRenderer::Batch& SceneRenderer::batch_for(std::uint32_t mesh, GLuint texture, bool transparent, bool mirrored,
                                               bool casts, bool unlit) {
    for (Batch& batch : batches_)
        if (batch.mesh == mesh && batch.texture == texture && batch.transparent == transparent && batch.mirrored == mirrored &&
            batch.casts == casts && batch.unlit == unlit)
            return batch;
    return batches_.emplace_back(Batch{mesh, texture, transparent, mirrored, casts, unlit, {}, {}, 0});
}

bool SceneRenderer::outside_view(vec3 centre, float radius) const {
    for (const vec4& plane : frustum_)
        if (glm::dot(vec3(plane), centre) + plane.w < -radius) return true;
    return false;
}

float SceneRenderer::pixels_across(vec3 centre, float size) const {
    const float ahead = glm::dot(centre - eye_, view_forward_);
    // beside or behind the eye: as large as it gets
    if (ahead <= 1e-3f) return std::numeric_limits<float>::infinity();
    return size * pixels_per_unit_ / ahead;
}

Detail SceneRenderer::detail_for(vec3 centre, float size) const {
    // below these many pixels across, fewer facets look the same
    constexpr float kFarBelowPixels = 24, kTinyBelowPixels = 10;
    const float pixels = pixels_across(centre, size);
    return pixels < kTinyBelowPixels ? Detail::tiny : pixels < kFarBelowPixels ? Detail::far : Detail::full;
}

void SceneRenderer::add_mesh(const Object& object, const Renderer& renderer) {
    const Material* material = renderer.material.get();
    vec4 color = renderer.color * (material ? material->color : vec4(1));
    GLuint texture = material && material->texture ? textures_.texture_of(*material->texture) : textures_.white();
    bool transparent = color.w < kOpaque || (material && material->transparent);
    const std::uint32_t model = renderer.model.empty() ? kNoModel : model_mesh(renderer.model);
    const std::optional<Primitive> named = primitive_named(renderer.mesh);
    if (!named && model == kNoModel && unknown_meshes_.insert(renderer.mesh).second) {
        // a misspelt mesh in a scene file would otherwise show as a box with nothing said
        warnings_ << "warning: no mesh is named \"" << renderer.mesh << "\" (" << object.path() << "); drawn as a box\n";
    }
    Primitive primitive = named.value_or(Primitive::box);

    const vec3 position = object.position(), scale = object.lossy_scale();
    glm::mat3 rotation = glm::mat3_cast(object.rotation());
    if (renderer.faces_camera) rotation = turned_to_face(rotation, position, eye_);
    std::uint32_t level = model;
    if (model != kNoModel) {
        const Mesh& mesh = meshes_[model];
        const vec3 size = glm::abs(scale);
        const vec3 centre = position + rotation * (scale * mesh.centre);
        const float radius = mesh.radius * std::max({size.x, size.y, size.z});
        // asked before the view's test, so a model that steps out of the view and back keeps its
        // level and its place in the list (a steady frame allocates nothing)
        if (mesh.far != kNoModel && detail_levels_.far(&renderer, pixels_across(centre, 2.0f * radius))) level = mesh.far;
        if (outside_view(centre, radius)) return;
    } else if (outside_view(position, 0.5f * glm::length(scale))) {
        // every primitive fits the unit cube, so half the scaled cube's diagonal holds it whatever its turn
        return;
    }
    Instance instance;
    instance.model = glm::mat4(vec4(rotation[0] * scale.x, 0), vec4(rotation[1] * scale.y, 0), vec4(rotation[2] * scale.z, 0),
                               vec4(position, 1));
    // normals go through the inverse transpose: the rotation over each axis's scale (a flat
    // axis gets a huge factor, which the shader's normalize turns into "facing along it")
    for (int axis = 0; axis < 3; ++axis) {
        float s = scale[axis];
        float inverse = std::abs(s) > 1e-6f ? 1.0f / s : 1e6f;
        instance.normal_columns[axis] = vec4(rotation[axis] * inverse, 0);
    }
    const bool unlit = material && material->unlit;
    instance.normal_columns[0].w = unlit ? 0.0f : 1.0f;
    instance.color = color;
    instance.uv = vec4(1, 1, 0, 0);
    if (material && material->texture) {
        TextureTransform transform = renderer.texture_transform(kMainTexture);
        instance.uv = vec4(transform.scale, transform.offset);
    }
    std::uint32_t mesh = level;
    if (mesh == kNoModel) {
        const vec3 size = glm::abs(scale);
        const bool round = primitive == Primitive::cylinder || primitive == Primitive::cone || primitive == Primitive::sphere;
        mesh = primitive_mesh(primitive, round ? detail_for(position, std::max({size.x, size.y, size.z})) : Detail::full);
    }
    const bool mirrored = scale.x * scale.y * scale.z < 0;
    // what glows (bolts, flashes, bars) casts no shadow, nor what is asked not to (the land, the road)
    const bool casts = renderer.shadows && !unlit;
    Batch& batch = batch_for(mesh, texture, transparent, mirrored, casts, unlit);
    batch.order.emplace_back(glm::dot(position - eye_, view_forward_), static_cast<std::uint32_t>(batch.instances.size()));
    batch.instances.push_back(instance);
}

void SceneRenderer::add_ribbon(const LineStrip& strip, vec3 eye) {
    const std::size_t count = strip.points.size();
    if (count < 2) return;
    const Material* material = strip.material.get();
    const vec4 color = strip.color * (material ? material->color : vec4(1));
    GLuint texture = material && material->texture ? textures_.texture_of(*material->texture) : textures_.white();
    TextureTransform transform = strip.texture_transform(kMainTexture);

    float total = 0;
    for (std::size_t i = 1; i < count; ++i) total += glm::distance(strip.points[i - 1], strip.points[i]);
    const auto first_vertex = static_cast<std::uint32_t>(ribbon_vertices_cpu_.size());
    const std::size_t first_index = ribbon_indices_cpu_.size();
    float along = 0;
    vec3 last_side(0);
    for (std::size_t i = 0; i < count; ++i) {
        const vec3 p = strip.points[i];
        if (i > 0) along += glm::distance(strip.points[i - 1], p);
        const vec3 before = strip.points[i > 0 ? i - 1 : i], after = strip.points[i + 1 < count ? i + 1 : i];
        vec3 tangent = after - before;
        vec3 side = glm::cross(tangent, eye - p);
        const float length = glm::length(side);
        // a point exactly on the view line, or two equal points, keeps the last good direction
        side = length > 1e-6f ? side / length : last_side;
        last_side = side;
        const float t = total > 0 ? along / total : static_cast<float>(i) / static_cast<float>(count - 1);
        const float half = (strip.start_width + (strip.end_width - strip.start_width) * t) * 0.5f;
        const vec2 uv_low = vec2(t, 0) * transform.scale + transform.offset;
        const vec2 uv_high = vec2(t, 1) * transform.scale + transform.offset;
        ribbon_vertices_cpu_.push_back({p - side * half, uv_low, color});
        ribbon_vertices_cpu_.push_back({p + side * half, uv_high, color});
        if (i + 1 < count) {
            const std::uint32_t a = first_vertex + static_cast<std::uint32_t>(2 * i);
            ribbon_indices_cpu_.insert(ribbon_indices_cpu_.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
    }
    const std::size_t index_count = ribbon_indices_cpu_.size() - first_index;
    if (!ribbon_runs_.empty() && ribbon_runs_.back().texture == texture) ribbon_runs_.back().index_count += index_count;
    else ribbon_runs_.push_back({texture, first_index, index_count});
}

void SceneRenderer::add_particles(const ParticleEffect& effect, float delta) {
    particles_.update(effect, delta);
    // one triangle round each dot, half the triangles of a square: a dot is only a few pixels across
    constexpr vec2 kCorners[3] = {{0, 1}, {0.8660254f, -0.5f}, {-0.8660254f, -0.5f}};
    const float size = effect.size;
    for (const Particle& p : particles_.particles_of(effect)) {
        if (outside_view(p.position, std::abs(size))) continue;
        // they fade out over their life
        const float left = 1.0f - p.age / p.lifetime;
        const vec4 color(vec3(effect.start_color), effect.start_color.w * left);
        for (const vec2 corner : kCorners)
            sprites_.push_back({p.position + (camera_right_ * corner.x + camera_up_ * corner.y) * size, corner * 2.0f, color});
    }
}

void SceneRenderer::collect(const Object& object, vec3 eye) {
    if (!object.active()) return;
    // told apart by their type's entry, not by dynamic_cast: the walk meets every component of
    // the scene each frame, and none of these five types has a subtype
    static const TypeInfo* const renderer_type = &Renderer::static_type();
    static const TypeInfo* const strip_type = &LineStrip::static_type();
    static const TypeInfo* const effect_type = &ParticleEffect::static_type();
    static const TypeInfo* const light_type = &Light::static_type();
    static const TypeInfo* const environment_type = &Environment::static_type();
    for (const auto& component : object.components()) {
        const Component* c = component.get();
        const TypeInfo* type = &c->type();
        if (type == renderer_type) {
            const auto* renderer = static_cast<const Renderer*>(c);
            if (renderer->enabled) add_mesh(object, *renderer);
        } else if (type == strip_type) {
            const auto* strip = static_cast<const LineStrip*>(c);
            if (strip->enabled) add_ribbon(*strip, eye);
        } else if (type == effect_type) {
            add_particles(*static_cast<const ParticleEffect*>(c), game_delta_);
        } else if (type == light_type) {
            const auto* light = static_cast<const Light*>(c);
            if (!light_ && light->directional) light_ = light;
        } else if (type == environment_type) {
            if (!environment_) environment_ = static_cast<const Environment*>(c);
        }
    }
    for (const Object* child : object.children()) collect(*child, eye);
}

void SceneRenderer::point_instances_at(std::size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
    const std::size_t base = first * sizeof(Instance);
    for (GLuint column = 0; column < 4; ++column)
        float_attribute(3 + column, 4, sizeof(Instance), base + offsetof(Instance, model) + column * sizeof(vec4));
    for (GLuint column = 0; column < 3; ++column)
        float_attribute(7 + column, 4, sizeof(Instance), base + offsetof(Instance, normal_columns) + column * sizeof(vec4));
    float_attribute(10, 4, sizeof(Instance), base + offsetof(Instance, color));
    float_attribute(11, 4, sizeof(Instance), base + offsetof(Instance, uv));
}

void SceneRenderer::point_shadow_instances_at(std::size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
    const std::size_t base = first * sizeof(Instance);
    for (GLuint column = 0; column < 4; ++column)
        float_attribute(3 + column, 4, sizeof(Instance), base + offsetof(Instance, model) + column * sizeof(vec4));
}

int SceneRenderer::opaque_rank(const Batch& batch) {
    // What glows is the cheapest to fill and what only receives shadow (the land, the road) lies
    // under everything else: drawn in this order, the depth test turns away the ground's pixels
    // hidden behind what stands on it before their shadow look-up is paid, which a software
    // rasteriser pays for every pixel it fills.
    return batch.unlit ? 0 : batch.casts ? 1 : 2;
}

void SceneRenderer::draw_batches(bool transparent, FrameStats& stats) {
    GLuint current = 0;
    // see-through meshes blend in the list's own order, in one round
    const int rounds = transparent ? 1 : 3;
    for (int rank = 0; rank < rounds; ++rank) {
        for (const Batch& batch : batches_) {
            if (batch.transparent != transparent || batch.instances.empty()) continue;
            if (!transparent && opaque_rank(batch) != rank) continue;
            const Mesh& mesh = meshes_[batch.mesh];
            const bool plain = batch.texture == textures_.white();
            const ShaderProgram& program = !plain ? mesh_shader_.get() : batch.unlit ? unlit_mesh_shader_.get() : plain_mesh_shader_;
            if (program.id() != current) {
                program.use();
                current = program.id();
            }
            // the meshes wind counter-clockwise in a left-handed world, which is clockwise on screen
            glFrontFace(batch.mirrored ? GL_CCW : GL_CW);
            glBindVertexArray(mesh.vao);
            point_instances_at(batch.first);
            glBindTexture(GL_TEXTURE_2D, batch.texture);
            glDrawElementsInstanced(GL_TRIANGLES, mesh.index_count, mesh.index_type, nullptr,
                                    static_cast<GLsizei>(batch.instances.size()));
            ++stats.draw_calls;
            const std::size_t triangles = static_cast<std::size_t>(mesh.index_count / 3) * batch.instances.size();
            stats.triangles += triangles;
            // the glows are handed over whole, by the shadow map's wait after them
            if (transparent || rank > 0) hand_over_.binned(triangles);
        }
        // the glows read no shadow map; the casters' round is the first that does
        if (!transparent && rank == 0) hand_over_.before_shadow_reads([&] {
            // without a glow this frame the first read waits as before: a draw of nothing through
            // another program or state would have the software rasteriser compile a variant for it
            if (unlit_mesh_shader_.built() && current == unlit_mesh_shader_.get().id()) start_scene_showing_nothing();
        });
    }
}

void SceneRenderer::start_scene_showing_nothing() {
    // through the glows' program and state, as the last glow left them: one corner of no size in
    // the middle of the screen
    const ShaderProgram& program = unlit_mesh_shader_.get();
    const GLint view_projection = program.uniform("u_view_projection");
    set_matrix(view_projection, glm::mat4(1.0f));
    glBindVertexArray(meshes_.front().vao);
    point_instances_at(nothing_instance_);
    glDrawElementsInstanced(GL_TRIANGLES, 3, meshes_.front().index_type, nullptr, 1);
    set_matrix(view_projection, view_projection_);
}

void SceneRenderer::draw_ribbons(FrameStats& stats) {
    if (ribbon_runs_.empty()) return;
    const ShaderProgram& program = ribbon_shader_.get();
    program.use();
    set_matrix(program.uniform("u_view_projection"), view_projection_);
    glBindVertexArray(ribbon_vao_);
    stream_buffer(GL_ARRAY_BUFFER, ribbon_vertices_, ribbon_vertex_capacity_, ribbon_vertices_cpu_.data(),
           ribbon_vertices_cpu_.size() * sizeof(RibbonVertex));
    stream_buffer(GL_ELEMENT_ARRAY_BUFFER, ribbon_indices_, ribbon_index_capacity_, ribbon_indices_cpu_.data(),
           ribbon_indices_cpu_.size() * sizeof(std::uint32_t));
    for (const RibbonRun& run : ribbon_runs_) {
        glBindTexture(GL_TEXTURE_2D, run.texture);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.index_count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(run.first_index * sizeof(std::uint32_t)));
        ++stats.draw_calls;
        stats.triangles += run.index_count / 3;
    }
}

void SceneRenderer::draw_particles(FrameStats& stats) {
    stats.particles = sprites_.size() / 3;
    if (sprites_.empty()) return;
    const ShaderProgram& program = sprite_shader_.get();
    program.use();
    set_matrix(program.uniform("u_view_projection"), view_projection_);
    glBindVertexArray(sprite_vao_);
    stream_buffer(GL_ARRAY_BUFFER, sprite_buffer_, sprite_capacity_, sprites_.data(), sprites_.size() * sizeof(SpriteVertex));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(sprites_.size()));
    ++stats.draw_calls;
    stats.triangles += sprites_.size() / 3;
}

bool SceneRenderer::casts_this_frame(const Batch& batch) {
    return !batch.transparent && batch.casts && !batch.instances.empty();
}

void SceneRenderer::draw_shadow_map(const Environment& environment, vec3 to_light, FrameStats& stats) {
    // the map covers a square round the point of the ground the camera looks at
    vec3 focus = eye_ + view_forward_ * 20.0f;
    if (view_forward_.y < -0.05f) focus = eye_ + view_forward_ * (-eye_.y / view_forward_.y);
    const float reach = std::max(environment.shadow_distance, 1.0f);
    // the sun's own axes (left-handed, as a camera's): it looks along -to_light
    const vec3 forward = -to_light;
    const vec3 side = std::abs(forward.y) > 0.99f ? vec3(1, 0, 0) : glm::normalize(glm::cross(vec3(0, 1, 0), forward));
    const vec3 up = glm::cross(forward, side);
    // the square moves in whole texels, so the shadows' edges stand still while the camera moves
    const float texel = 2.0f * reach / static_cast<float>(kShadowSize);
    vec3 across(glm::dot(focus, side), glm::dot(focus, up), glm::dot(focus, forward));
    across.x = std::floor(across.x / texel) * texel;
    across.y = std::floor(across.y / texel) * texel;
    const float depth = 3.0f * reach;
    glm::mat4 view(1.0f);
    for (int i = 0; i < 3; ++i) {
        view[i][0] = side[i];
        view[i][1] = up[i];
        view[i][2] = forward[i];
    }
    view[3][0] = -across.x;
    view[3][1] = -across.y;
    view[3][2] = -(across.z - depth * 0.5f);
    const glm::mat4 projection = glm::orthoLH_NO(-reach, reach, -reach, reach, 0.0f, depth);
    const glm::mat4 light_view_projection = projection * view;
    const glm::mat4 to_texture = glm::translate(glm::mat4(1.0f), vec3(0.5f)) * glm::scale(glm::mat4(1.0f), vec3(0.5f));
    light_matrix_ = to_texture * light_view_projection;

    still_casters_.start_frame(light_matrix_);
    for (std::size_t i = 0; i < batches_.size(); ++i) {
        const Batch& batch = batches_[i];
        if (casts_this_frame(batch))
            still_casters_.tell(i, frame_instances_.data() + batch.first, batch.instances.size() * sizeof(Instance));
    }
    const bool redraw_kept = still_casters_.finish_frame();

    glViewport(0, 0, kShadowSize, kShadowSize);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // the faces turned from the sun go into the map, so the lit faces do not shade themselves; the
    // ground, one-sided and facing the sun, casts nothing and only receives
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    depth_shader_.use();
    set_matrix(depth_shader_.uniform("u_view_projection"), light_view_projection);
    if (redraw_kept) {
        start_shadow_map(kept_shadow_framebuffer_, 0);
        draw_casters(true, stats);
    }
    start_shadow_map(shadow_framebuffer_, still_casters_.any_kept() ? kept_shadow_framebuffer_ : 0);
    draw_casters(false, stats);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
    glCullFace(GL_BACK);
    shadow_map_clear_ = false;
}

void SceneRenderer::start_shadow_map(GLuint framebuffer, GLuint copied_from) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glDisable(GL_SCISSOR_TEST);
    if (copied_from) {
        // the whole map, its clear border with it: of one size and format and with no scissor, a
        // software rasteriser copies it as a plain block of memory
        glBindFramebuffer(GL_READ_FRAMEBUFFER, copied_from);
        glBlitFramebuffer(0, 0, kShadowSize, kShadowSize, 0, 0, kShadowSize, kShadowSize, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    // the outermost texels stay clear: a look-up beyond the map reads them and finds no shadow
    glEnable(GL_SCISSOR_TEST);
    glScissor(1, 1, kShadowSize - 2, kShadowSize - 2);
}

void SceneRenderer::draw_casters(bool kept, FrameStats& stats) {
    for (std::size_t i = 0; i < batches_.size(); ++i) {
        const Batch& batch = batches_[i];
        if (!casts_this_frame(batch) || still_casters_.kept(i) != kept) continue;
        const Mesh& mesh = meshes_[batch.mesh];
        glFrontFace(batch.mirrored ? GL_CCW : GL_CW);
        glBindVertexArray(mesh.shadow_vao);
        point_shadow_instances_at(batch.first);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.shadow_index_count, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.instances.size()));
        ++stats.draw_calls;
        stats.shadow_triangles += static_cast<std::size_t>(mesh.shadow_index_count / 3) * batch.instances.size();
    }
}

void SceneRenderer::clear_shadow_map() {
    still_casters_.forget();
    if (shadow_map_clear_) return;
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_framebuffer_);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    shadow_map_clear_ = true;
}

void SceneRenderer::prepare_sky(const Environment& environment, vec2 screen_size) {
    // Below the horizon the gradient is the horizon's colour, which the clear has put there
    // already: the sky covers only the rows above it, and nothing when the camera looks down past
    // the top of the screen (the battle's view), since even a pixel the depth test turns away
    // costs a software rasteriser its test.
    sky_instance_ = kNoSky;
    const glm::mat4 inverse = glm::inverse(view_projection_);
    const std::optional<float> bottom = sky_bottom(inverse);
    if (!bottom) return;
    const auto first_row = static_cast<int>(std::max(0.0f, std::floor((*bottom + 1.0f) * 0.5f * screen_size.y) - 1.0f));
    sky_grid_.build(inverse, screen_size, first_row, vec3(environment.sky_top), vec3(environment.sky_horizon));
    if (sky_grid_.indices().empty()) return;
    sky_points_.clear();
    // at the far plane, where only what nothing covers passes the depth test
    for (const SkyPoint& point : sky_grid_.points())
        sky_points_.push_back({vec3(point.clip, 1.0f), vec3(0, 1, 0), vec4(point.color, 0.0f), vec2(0)});
    Instance sky;
    sky.model = glm::mat4(1.0f);
    sky.normal_columns[0] = vec4(1, 0, 0, 0);  // unlit: the vertex colour as it is
    sky.normal_columns[1] = vec4(0, 1, 0, 0);
    sky.normal_columns[2] = vec4(0, 0, 1, 0);
    sky.color = vec4(1);
    sky.uv = vec4(1, 1, 0, 0);
    sky_instance_ = frame_instances_.size();
    frame_instances_.push_back(sky);
}

void SceneRenderer::draw_sky() {
    if (sky_instance_ == kNoSky) return;
    // after the opaque meshes, through their program and in their state, so that the software
    // rasteriser draws it with what it compiled for them; its points are on the screen already
    plain_mesh_shader_.use();
    const GLint view_projection = plain_mesh_shader_.uniform("u_view_projection");
    set_matrix(view_projection, glm::mat4(1.0f));
    glDisable(GL_CULL_FACE);
    glBindVertexArray(sky_vao_);
    stream_buffer(GL_ARRAY_BUFFER, sky_vertices_, sky_vertex_capacity_, sky_points_.data(), sky_points_.size() * sizeof(ModelVertex));
    stream_buffer(GL_ELEMENT_ARRAY_BUFFER, sky_indices_, sky_index_capacity_, sky_grid_.indices().data(),
                  sky_grid_.indices().size() * sizeof(std::uint32_t));
    point_instances_at(sky_instance_);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sky_grid_.indices().size()), GL_UNSIGNED_INT, nullptr, 1);
    glEnable(GL_CULL_FACE);
    set_matrix(view_projection, view_projection_);
}

void SceneRenderer::draw(World& world, vec2 screen_size, FrameStats& stats) {
    const Camera* camera = world.current_camera();
    use_assets_of(world);
    // the scene's Environment is looked for before the clear: its horizon is the clear colour
    environment_ = nullptr;
    light_ = nullptr;
    vec4 background = camera ? camera->background : vec4(0, 0, 0, 1);
    if (!camera) {
        glClearColor(background.x, background.y, background.z, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        particles_.finish_frame();
        return;
    }

    const glm::mat4 view = view_matrix(*camera);
    view_projection_ = projection_matrix(*camera, screen_size) * view;
    eye_ = camera->object().position();
    view_forward_ = camera->object().forward();
    // the view's planes from the rows of the combined matrix (clip x, y and z within -w..w)
    const glm::mat4 rows = glm::transpose(view_projection_);
    for (int axis = 0; axis < 3; ++axis) {
        frustum_[2 * axis] = rows[3] + rows[axis];
        frustum_[2 * axis + 1] = rows[3] - rows[axis];
    }
    for (vec4& plane : frustum_) plane /= glm::length(vec3(plane));
    pixels_per_unit_ = projection_matrix(*camera, screen_size)[1][1] * screen_size.y * 0.5f;
    for (Batch& batch : batches_) {
        batch.instances.clear();
        batch.order.clear();
    }
    ribbon_vertices_cpu_.clear();
    ribbon_indices_cpu_.clear();
    ribbon_runs_.clear();
    sprites_.clear();
    game_delta_ = world.time().delta();
    // the camera's own right and up in world space, the rows of the view's rotation: particles face them
    camera_right_ = vec3(view[0][0], view[1][0], view[2][0]);
    camera_up_ = vec3(view[0][1], view[1][1], view[2][1]);
    for (const Object* root : world.roots()) collect(*root, eye_);
    particles_.finish_frame();
    detail_levels_.finish_frame();

    // Opaque instances go near to far, so the depth test spares the rasteriser what they hide;
    // see-through ones far to near, so nearer ones blend over farther ones.
    frame_instances_.clear();
    for (Batch& batch : batches_) {
        if (batch.transparent) std::sort(batch.order.begin(), batch.order.end(), std::greater<>());
        else std::sort(batch.order.begin(), batch.order.end());
        batch.first = frame_instances_.size();
        for (const auto& [distance, index] : batch.order) frame_instances_.push_back(batch.instances[index]);
    }
    stats.mesh_instances = frame_instances_.size();
    if (hand_over_.enabled()) {
        // under an identity view matrix every corner of it lands on the middle of the screen
        Instance nothing{};
        nothing.model = glm::mat4(0.0f);
        nothing.model[3] = vec4(0, 0, 0, 1);
        nothing_instance_ = frame_instances_.size();
        frame_instances_.push_back(nothing);
    }
    sky_instance_ = kNoSky;
    if (environment_) prepare_sky(*environment_, screen_size);
    stream_buffer(GL_ARRAY_BUFFER, instance_buffer_, instance_capacity_, frame_instances_.data(),
           frame_instances_.size() * sizeof(Instance));

    // the light shines along its object's +z; the shader wants the way back to it
    vec3 to_light = glm::normalize(vec3(-0.3f, 1.0f, -0.4f));
    vec3 light_color(0.8f);
    if (light_) {
        to_light = -light_->object().forward();
        light_color = vec3(light_->color) * light_->intensity;
    }

    // the sun's shadow map first, into its own framebuffer; then back to the one we were given
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    const bool shadows = environment_ && environment_->shadows && to_light.y > 0.05f;
    // without shadows the map is left clear, and every look-up finds the sun
    if (shadows) {
        draw_shadow_map(*environment_, to_light, stats);
        hand_over_.shadow_pass_sent();
    } else {
        clear_shadow_map();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, static_cast<GLsizei>(screen_size.x), static_cast<GLsizei>(screen_size.y));
    if (environment_) background = environment_->sky_horizon;
    glClearColor(background.x, background.y, background.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadow_texture_);
    glActiveTexture(GL_TEXTURE0);
    const vec3 sky_ambient = environment_ ? vec3(environment_->sky_ambient) : vec3(kPlainAmbient);
    const vec3 ground_ambient = environment_ ? vec3(environment_->ground_ambient) : vec3(kPlainAmbient);
    const vec3 haze = environment_ ? vec3(environment_->sky_horizon) : vec3(0);
    const float fog_span = environment_ ? environment_->fog_end - environment_->fog_start : 0.0f;
    const vec2 fog = fog_span > 0 ? vec2(environment_->fog_start, 1.0f / fog_span) : vec2(0, 0);
    // the pictured and the unlit meshes' programs are built when a frame first has one
    const bool pictures = std::any_of(batches_.begin(), batches_.end(), [&](const Batch& batch) {
        return !batch.instances.empty() && batch.texture != textures_.white();
    });
    const bool glows = std::any_of(batches_.begin(), batches_.end(), [&](const Batch& batch) {
        return !batch.instances.empty() && batch.texture == textures_.white() && batch.unlit;
    });
    const ShaderProgram* pictured = pictures || mesh_shader_.built() ? &mesh_shader_.get() : nullptr;
    const ShaderProgram* unlit = glows || unlit_mesh_shader_.built() ? &unlit_mesh_shader_.get() : nullptr;
    for (const ShaderProgram* program : std::initializer_list<const ShaderProgram*>{&plain_mesh_shader_, pictured, unlit}) {
        if (!program) continue;
        program->use();
        set_matrix(program->uniform("u_view_projection"), view_projection_);
        set_matrix(program->uniform("u_light_matrix"), light_matrix_);
        glUniform3fv(program->uniform("u_to_light"), 1, &to_light[0]);
        glUniform3fv(program->uniform("u_light_color"), 1, &light_color[0]);
        glUniform3fv(program->uniform("u_sky_ambient"), 1, &sky_ambient[0]);
        glUniform3fv(program->uniform("u_ground_ambient"), 1, &ground_ambient[0]);
        glUniform3fv(program->uniform("u_eye"), 1, &eye_[0]);
        glUniform2fv(program->uniform("u_fog"), 1, &fog[0]);
        glUniform3fv(program->uniform("u_haze"), 1, &haze[0]);
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    draw_batches(false, stats);
    draw_sky();

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    draw_batches(true, stats);
    // A software rasteriser fills a frame's triangles only once they are handed over, and until
    // then its threads wait while this one shades and bins the rest: the last of the meshes are
    // handed over here, and filled while the strips and the particles are binned, and the whole
    // scene while the canvas over it is.
    glFlush();
    glDisable(GL_CULL_FACE);  // ribbons and particles turn to the camera: both sides are seen
    glFrontFace(GL_CCW);
    draw_ribbons(stats);
    draw_particles(stats);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glFlush();
}

std::size_t SceneRenderer::programs_waiting() const {
    return std::size_t{!mesh_shader_.built()} + !ribbon_shader_.built() + !sprite_shader_.built();
}

bool SceneRenderer::warm_up_one() {
    if (!mesh_shader_.built()) {
        const ShaderProgram& program = mesh_shader_.get();
        if (meshes_.empty()) return true;
        // one instance scaled to nothing, in the opaque meshes' state: every corner lands on one point
        Instance none{};
        none.model = glm::mat4(0.0f);
        stream_buffer(GL_ARRAY_BUFFER, instance_buffer_, instance_capacity_, &none, sizeof(none));
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glDisable(GL_BLEND);
        program.use();
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadow_texture_);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, textures_.white());
        glBindVertexArray(meshes_.front().vao);
        point_instances_at(0);
        glDrawElementsInstanced(GL_TRIANGLES, meshes_.front().index_count, meshes_.front().index_type, nullptr, 1);
        glBindVertexArray(0);
        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glDisable(GL_DEPTH_TEST);
        return true;
    }
    const bool ribbon = !ribbon_shader_.built();
    if (!ribbon && sprite_shader_.built()) return false;
    const ShaderProgram& program = ribbon ? ribbon_shader_.get() : sprite_shader_.get();
    // the state the frame draws strips and particles in, with one of no size: nothing is seen
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    program.use();
    set_matrix(program.uniform("u_view_projection"), view_projection_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures_.white());
    if (ribbon) {
        const RibbonVertex point{vec3(0), vec2(0), vec4(0)};
        const RibbonVertex none[3] = {point, point, point};
        const std::uint32_t indices[3] = {0, 1, 2};
        glBindVertexArray(ribbon_vao_);
        stream_buffer(GL_ARRAY_BUFFER, ribbon_vertices_, ribbon_vertex_capacity_, none, sizeof(none));
        stream_buffer(GL_ELEMENT_ARRAY_BUFFER, ribbon_indices_, ribbon_index_capacity_, indices, sizeof(indices));
        glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
    } else {
        const SpriteVertex point{vec3(0), vec2(0), vec4(0)};
        const SpriteVertex none[3] = {point, point, point};
        glBindVertexArray(sprite_vao_);
        stream_buffer(GL_ARRAY_BUFFER, sprite_buffer_, sprite_capacity_, none, sizeof(none));
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    return true;
}

}  // namespace sg::render
