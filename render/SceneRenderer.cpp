#include "render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "render/GlBuffers.h"
#include "render/ViewProjection.h"
#include "platform/camera.h"

namespace sg::render {

namespace {

// Lit per vertex: the primitives are coarse enough that per-pixel light looks the same, and a
// software rasteriser pays for every instruction of the fragment stage once per pixel.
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
uniform mat4 u_view_projection;
uniform vec3 u_to_light;
uniform vec3 u_light_color;
uniform vec3 u_ambient;
out vec2 v_uv;
out vec4 v_color;
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    gl_Position = u_view_projection * (model * vec4(a_position, 1.0));
    vec3 n = normalize(mat3(i_normal0.xyz, i_normal1.xyz, i_normal2.xyz) * a_normal);
    float diffuse = max(dot(n, u_to_light), 0.0);
    vec3 light = mix(vec3(1.0), u_ambient + u_light_color * diffuse, i_normal0.w);
    v_color = vec4(i_color.rgb * light, i_color.a);
    v_uv = a_uv * i_uv.xy + i_uv.zw;
}
)";

const char* kMeshFragment = R"(
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
    // pictures are uploaded top row first; mesh uv (0, 0) is the picture's bottom-left
    o_color = v_color * texture(u_texture, vec2(v_uv.x, 1.0 - v_uv.y));
}
)";

// The same without a picture: most meshes have none, and skipping the texture read halves the
// cost of their pixels.
const char* kPlainMeshFragment = R"(
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";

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

const char* kSpriteVertex = R"(
precision highp float;
layout(location = 0) in vec3 a_corner;
layout(location = 3) in vec4 i_position_size;
layout(location = 4) in vec4 i_color;
uniform mat4 u_view_projection;
uniform vec3 u_right;
uniform vec3 u_up;
out vec2 v_corner;
out vec4 v_color;
void main() {
    vec3 world = i_position_size.xyz + (u_right * a_corner.x + u_up * a_corner.y) * i_position_size.w;
    gl_Position = u_view_projection * vec4(world, 1.0);
    v_corner = a_corner.xy * 2.0;
    v_color = i_color;
}
)";

const char* kSpriteFragment = R"(
precision mediump float;
in vec2 v_corner;
in vec4 v_color;
out vec4 o_color;
void main() {
    // a soft round dot rather than a square; the corners blend to nothing, so nothing is discarded
    float fade = 1.0 - smoothstep(0.3, 1.0, dot(v_corner, v_corner));
    o_color = vec4(v_color.rgb, v_color.a * fade);
}
)";

const std::string kMainTexture = "_MainTex";

// Materials and renderer colours at or above this draw as opaque.
constexpr float kOpaque = 0.999f;

void set_matrix(GLint location, const glm::mat4& matrix) { glUniformMatrix4fv(location, 1, GL_FALSE, &matrix[0][0]); }

}  // namespace

SceneRenderer::SceneRenderer(TextureCache& textures)
    : textures_(textures),
      mesh_shader_("mesh", kMeshVertex, kMeshFragment),
      plain_mesh_shader_("plain mesh", kMeshVertex, kPlainMeshFragment),
      ribbon_shader_("line strip", kRibbonVertex, kRibbonFragment),
      sprite_shader_("particle", kSpriteVertex, kSpriteFragment) {
    glGenBuffers(1, &instance_buffer_);
    for (std::size_t i = 0; i < meshes_.size(); ++i) {
        MeshData data = build_primitive(static_cast<Primitive>(i / kDetails), static_cast<Detail>(i % kDetails));
        Mesh& mesh = meshes_[i];
        glGenVertexArrays(1, &mesh.vao);
        glBindVertexArray(mesh.vao);
        mesh.vertices = upload_buffer(GL_ARRAY_BUFFER, data.vertices.data(), data.vertices.size() * sizeof(MeshVertex));
        mesh.indices = upload_buffer(GL_ELEMENT_ARRAY_BUFFER, data.indices.data(), data.indices.size() * sizeof(std::uint16_t));
        mesh.index_count = static_cast<GLsizei>(data.indices.size());
        float_attribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
        float_attribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
        float_attribute(2, 2, sizeof(MeshVertex), offsetof(MeshVertex, uv));
        glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
        for (GLuint location = 3; location <= 11; ++location) glVertexAttribDivisor(location, 1);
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

    // particles: one triangle round each dot (its corners per vertex), each particle per instance;
    // half the triangles of a square, and a dot is only a few pixels across
    const vec3 corners[3] = {{0, 1, 0}, {0.8660254f, -0.5f, 0}, {-0.8660254f, -0.5f, 0}};
    glGenVertexArrays(1, &sprite_vao_);
    glBindVertexArray(sprite_vao_);
    sprite_corners_ = upload_buffer(GL_ARRAY_BUFFER, corners, sizeof(corners));
    float_attribute(0, 3, sizeof(vec3), 0);
    glGenBuffers(1, &sprite_buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, sprite_buffer_);
    float_attribute(3, 4, sizeof(Sprite), offsetof(Sprite, position_size));
    float_attribute(4, 4, sizeof(Sprite), offsetof(Sprite, color));
    glVertexAttribDivisor(3, 1);
    glVertexAttribDivisor(4, 1);
    glBindVertexArray(0);

    mesh_shader_.use();
    glUniform1i(mesh_shader_.uniform("u_texture"), 0);
    ribbon_shader_.use();
    glUniform1i(ribbon_shader_.uniform("u_texture"), 0);
}

SceneRenderer::~SceneRenderer() {
    for (Mesh& mesh : meshes_) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vertices);
        glDeleteBuffers(1, &mesh.indices);
    }
    glDeleteBuffers(1, &instance_buffer_);
    glDeleteVertexArrays(1, &ribbon_vao_);
    glDeleteBuffers(1, &ribbon_vertices_);
    glDeleteBuffers(1, &ribbon_indices_);
    glDeleteVertexArrays(1, &sprite_vao_);
    glDeleteBuffers(1, &sprite_corners_);
    glDeleteBuffers(1, &sprite_buffer_);
}

const SceneRenderer::Mesh& SceneRenderer::mesh_of(Primitive primitive, Detail detail) const {
    return meshes_[static_cast<std::size_t>(primitive) * kDetails + static_cast<std::size_t>(detail)];
}

SceneRenderer::Batch& SceneRenderer::batch_for(Primitive mesh, Detail detail, GLuint texture, bool transparent, bool mirrored) {
    for (Batch& batch : batches_)
        if (batch.mesh == mesh && batch.detail == detail && batch.texture == texture && batch.transparent == transparent &&
            batch.mirrored == mirrored)
            return batch;
    return batches_.emplace_back(Batch{mesh, detail, texture, transparent, mirrored, {}, {}, 0});
}

bool SceneRenderer::outside_view(vec3 centre, float radius) const {
    for (const vec4& plane : frustum_)
        if (glm::dot(vec3(plane), centre) + plane.w < -radius) return true;
    return false;
}

Detail SceneRenderer::detail_for(vec3 centre, float size) const {
    // below these many pixels across, fewer facets look the same
    constexpr float kFarBelowPixels = 24, kTinyBelowPixels = 10;
    const float ahead = glm::dot(centre - eye_, view_forward_);
    if (ahead <= 1e-3f) return Detail::full;
    const float pixels = size * pixels_per_unit_ / ahead;
    return pixels < kTinyBelowPixels ? Detail::tiny : pixels < kFarBelowPixels ? Detail::far : Detail::full;
}

void SceneRenderer::add_mesh(const Object& object, const Renderer& renderer) {
    const Material* material = renderer.material.get();
    vec4 color = renderer.color * (material ? material->color : vec4(1));
    GLuint texture = material && material->texture ? textures_.texture_of(*material->texture) : textures_.white();
    bool transparent = color.w < kOpaque || (material && material->transparent);
    Primitive mesh = primitive_named(renderer.mesh).value_or(Primitive::box);

    const vec3 position = object.position(), scale = object.lossy_scale();
    // every mesh fits the unit cube, so half the scaled cube's diagonal holds it whatever its turn
    const float reach = 0.5f * glm::length(scale);
    if (outside_view(position, reach)) return;
    const glm::mat3 rotation = glm::mat3_cast(object.rotation());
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
    instance.normal_columns[0].w = material && material->unlit ? 0.0f : 1.0f;
    instance.color = color;
    instance.uv = vec4(1, 1, 0, 0);
    if (material && material->texture) {
        TextureTransform transform = renderer.texture_transform(kMainTexture);
        instance.uv = vec4(transform.scale, transform.offset);
    }
    const vec3 size = glm::abs(scale);
    const bool round = mesh == Primitive::cylinder || mesh == Primitive::cone || mesh == Primitive::sphere;
    const Detail detail = round ? detail_for(position, std::max({size.x, size.y, size.z})) : Detail::full;
    const bool mirrored = scale.x * scale.y * scale.z < 0;
    Batch& batch = batch_for(mesh, detail, texture, transparent, mirrored);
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
    for (const Particle& p : particles_.particles_of(effect)) {
        // they fade out over their life
        const float left = 1.0f - p.age / p.lifetime;
        sprites_.push_back({vec4(p.position, effect.size), vec4(vec3(effect.start_color), effect.start_color.w * left)});
    }
}

void SceneRenderer::collect(const Object& object, vec3 eye) {
    if (!object.active()) return;
    for (const auto& component : object.components()) {
        const Component* c = component.get();
        if (auto* renderer = dynamic_cast<const Renderer*>(c)) {
            if (renderer->enabled) add_mesh(object, *renderer);
        } else if (auto* strip = dynamic_cast<const LineStrip*>(c)) {
            if (strip->enabled) add_ribbon(*strip, eye);
        } else if (auto* effect = dynamic_cast<const ParticleEffect*>(c)) {
            add_particles(*effect, game_delta_);
        } else if (auto* light = dynamic_cast<const Light*>(c)) {
            if (!light_ && light->directional) light_ = light;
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

void SceneRenderer::draw_batches(bool transparent, FrameStats& stats) {
    GLuint current = 0;
    for (const Batch& batch : batches_) {
        if (batch.transparent != transparent || batch.instances.empty()) continue;
        const Mesh& mesh = mesh_of(batch.mesh, batch.detail);
        const ShaderProgram& program = batch.texture == textures_.white() ? plain_mesh_shader_ : mesh_shader_;
        if (program.id() != current) {
            program.use();
            current = program.id();
        }
        // the meshes wind counter-clockwise in a left-handed world, which is clockwise on screen
        glFrontFace(batch.mirrored ? GL_CCW : GL_CW);
        glBindVertexArray(mesh.vao);
        point_instances_at(batch.first);
        glBindTexture(GL_TEXTURE_2D, batch.texture);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.index_count, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(batch.instances.size()));
        ++stats.draw_calls;
        stats.triangles += static_cast<std::size_t>(mesh.index_count / 3) * batch.instances.size();
    }
}

void SceneRenderer::draw_ribbons(FrameStats& stats) {
    if (ribbon_runs_.empty()) return;
    ribbon_shader_.use();
    set_matrix(ribbon_shader_.uniform("u_view_projection"), view_projection_);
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

void SceneRenderer::draw_particles(const glm::mat4& view, FrameStats& stats) {
    stats.particles = sprites_.size();
    if (sprites_.empty()) return;
    sprite_shader_.use();
    set_matrix(sprite_shader_.uniform("u_view_projection"), view_projection_);
    // the camera's own right and up in world space: the rows of the view's rotation
    const vec3 right(view[0][0], view[1][0], view[2][0]), up(view[0][1], view[1][1], view[2][1]);
    glUniform3fv(sprite_shader_.uniform("u_right"), 1, &right[0]);
    glUniform3fv(sprite_shader_.uniform("u_up"), 1, &up[0]);
    glBindVertexArray(sprite_vao_);
    stream_buffer(GL_ARRAY_BUFFER, sprite_buffer_, sprite_capacity_, sprites_.data(), sprites_.size() * sizeof(Sprite));
    glDrawArraysInstanced(GL_TRIANGLES, 0, 3, static_cast<GLsizei>(sprites_.size()));
    ++stats.draw_calls;
    stats.triangles += sprites_.size();
}

void SceneRenderer::draw(World& world, vec2 screen_size, FrameStats& stats) {
    const Camera* camera = world.current_camera();
    const vec4 background = camera ? camera->background : vec4(0, 0, 0, 1);
    glClearColor(background.x, background.y, background.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera) {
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
    light_ = nullptr;
    game_delta_ = world.time().delta();
    for (const Object* root : world.roots()) collect(*root, eye_);
    particles_.finish_frame();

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
    stream_buffer(GL_ARRAY_BUFFER, instance_buffer_, instance_capacity_, frame_instances_.data(),
           frame_instances_.size() * sizeof(Instance));

    // the light shines along its object's +z; the shader wants the way back to it
    vec3 to_light = glm::normalize(vec3(-0.3f, 1.0f, -0.4f));
    vec3 light_color(0.8f);
    if (light_) {
        to_light = -light_->object().forward();
        light_color = vec3(light_->color) * light_->intensity;
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    const vec3 ambient(0.42f);
    for (const ShaderProgram* program : {&mesh_shader_, &plain_mesh_shader_}) {
        program->use();
        set_matrix(program->uniform("u_view_projection"), view_projection_);
        glUniform3fv(program->uniform("u_to_light"), 1, &to_light[0]);
        glUniform3fv(program->uniform("u_light_color"), 1, &light_color[0]);
        glUniform3fv(program->uniform("u_ambient"), 1, &ambient[0]);
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    draw_batches(false, stats);

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    draw_batches(true, stats);
    glDisable(GL_CULL_FACE);  // ribbons and particles turn to the camera: both sides are seen
    glFrontFace(GL_CCW);
    draw_ribbons(stats);
    draw_particles(view, stats);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

}  // namespace sg::render
