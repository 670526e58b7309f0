#pragma once
// Draws the 3D part of the scene through its current camera: every shown object with a Renderer
// (instanced, one draw per mesh or model, picture and blending, however many enemies walk the
// road), the line strips as camera-facing ribbons and the particle effects as billboards, lit by the
// scene's directional light. With an Environment in the scene the sun casts shadows (one shadow
// map round what the camera looks at), the sky and the ground light the shade, far things fade into
// the horizon's haze and the sky's gradient fills what nothing covers. A software rasteriser pays
// for every triangle, so meshes outside the view are left out, back faces are culled and round
// meshes a few pixels across are drawn with fewer facets.
#include "render/Gl.h"

#include <array>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "render/FrameStats.h"
#include "render/GltfModel.h"
#include "render/ModelDetail.h"
#include "render/ParticleSimulation.h"
#include "render/PrimitiveMeshes.h"
#include "render/RasteriserHandOver.h"
#include "render/ShaderProgram.h"
#include "render/SharedPositions.h"
#include "render/SkyGrid.h"
#include "render/StillCasters.h"
#include "render/TextureCache.h"
#include "engine/World.h"

namespace sg::render {

class SceneRenderer {
public:
    // Models are read from `assets`/models on first use; one that does not load is drawn as a box,
    // with one warning.
    SceneRenderer(TextureCache& textures, std::ostream& warnings);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears to the camera's background (black without a camera) and draws the scene.
    // Nothing in the world is written: it is not const only for its clock's sake.
    void draw(World& world, vec2 screen_size, FrameStats& stats);
    const ParticleSimulation& particles() const { return particles_; }

    // Builds the next program no frame has needed yet (pictured meshes, line strips, particles),
    // drawing with it once where that costs nothing to see (a strip or particle of no size in the
    // state a battle draws them in), so the software rasteriser compiles it then and not in the
    // middle of play. At most one per call; false when none was left. A program that does not build
    // throws its GlError, as the frame that needs it would.
    bool warm_up_one();
    std::size_t programs_waiting() const;  // of those three, the ones not built yet

private:
    struct Instance {
        glm::mat4 model;
        vec4 normal_columns[3];  // the normal matrix; normal_columns[0].w: 1 lit, 0 unlit
        vec4 color;
        vec4 uv;  // scale xy, offset zw
    };
    struct Batch {
        std::uint32_t mesh;  // in meshes_: the primitives at each detail first, then the models
        GLuint texture;
        bool transparent;
        bool mirrored;  // a negative scale turns the winding, and so which faces are the front
        bool casts;     // drawn into the sun's shadow map
        bool unlit;     // takes neither light nor shadow nor haze
        std::vector<Instance> instances;
        std::vector<std::pair<float, std::uint32_t>> order;  // distance ahead of the camera, instance
        std::size_t first = 0;  // in the frame's instance buffer
    };
    struct Mesh {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei index_count = 0;
        GLenum index_type = GL_UNSIGNED_SHORT;
        // the same triangles over shared corners, position only, for the shadow map
        GLuint shadow_vao = 0, shadow_positions = 0, shadow_indices = 0;
        GLsizei shadow_index_count = 0;
        vec3 centre{0};   // of the sphere that holds it, in its own space
        float radius = 0;
        std::uint32_t far = 0xffffffffu;  // in meshes_: its far level, drawn while it is small on screen
    };
    struct RibbonVertex {
        vec3 position;
        vec2 uv;
        vec4 color;
    };
    struct RibbonRun {
        GLuint texture;
        std::size_t first_index, index_count;
    };
    struct SpriteVertex {  // a corner of a particle's triangle
        vec3 position;
        vec2 corner;  // from the dot's middle, 1 at the edge of its round
        vec4 color;
    };

    void collect(const Object& object, vec3 eye);
    void add_mesh(const Object& object, const Renderer& renderer);
    void use_assets_of(World& world);
    void upload_shadow_mesh(Mesh& mesh, const SharedPositions& shared);
    static void delete_mesh(Mesh& mesh);
    std::uint32_t model_mesh(const std::string& name);  // kNoModel when it does not load
    // `caster`: what goes into the shadow map in its place (none: its own triangles)
    std::uint32_t upload_model(const ModelData& data, const ModelData* caster = nullptr);
    void point_model_attributes() const;
    void add_ribbon(const LineStrip& strip, vec3 eye);
    void add_particles(const ParticleEffect& effect, float delta);
    Batch& batch_for(std::uint32_t mesh, GLuint texture, bool transparent, bool mirrored, bool casts, bool unlit);
    bool outside_view(vec3 centre, float radius) const;
    float pixels_across(vec3 centre, float size) const;  // on screen, of a thing `size` across at `centre`
    Detail detail_for(vec3 centre, float size) const;
    static std::uint32_t primitive_mesh(Primitive primitive, Detail detail);
    static int opaque_rank(const Batch& batch);  // the round of the opaque pass it is drawn in
    void draw_batches(bool transparent, FrameStats& stats);
    void start_scene_showing_nothing();  // a draw that fills no pixel, in the glows' program and state
    static bool casts_this_frame(const Batch& batch);  // into the shadow map, opaque and with instances
    void draw_shadow_map(const Environment& environment, vec3 to_light, FrameStats& stats);
    // binds `framebuffer` and starts its map clear, or as a copy of the one `copied_from` holds
    void start_shadow_map(GLuint framebuffer, GLuint copied_from);
    void draw_casters(bool kept, FrameStats& stats);  // those in the kept map, or the others
    void clear_shadow_map();  // once, while nothing casts
    void prepare_sky(const Environment& environment, vec2 screen_size);  // before the instances go up
    void draw_sky();
    void draw_ribbons(FrameStats& stats);
    void draw_particles(FrameStats& stats);
    void point_instances_at(std::size_t first);
    void point_shadow_instances_at(std::size_t first);  // the model matrix only

    TextureCache& textures_;
    std::ostream& warnings_;
    std::filesystem::path resources_;  // the resources folder of the world last drawn
    std::filesystem::path assets_;     // and the assets folder round it
    ShaderProgram plain_mesh_shader_, depth_shader_;
    // built when a frame first draws a mesh with a picture, one that glows, a line strip or particles
    LazyProgram mesh_shader_, unlit_mesh_shader_, ribbon_shader_, sprite_shader_;
    static constexpr std::size_t kDetails = static_cast<std::size_t>(Detail::count);
    static constexpr std::uint32_t kNoModel = 0xffffffffu;
    std::vector<Mesh> meshes_;
    std::unordered_map<std::string, std::uint32_t> models_by_name_;
    std::unordered_set<std::string> unknown_meshes_;  // warned of once each
    GLuint shadow_texture_ = 0, shadow_framebuffer_ = 0;
    bool shadow_map_clear_ = false;  // every texel at the far end: no shadow anywhere
    GLuint kept_shadow_texture_ = 0, kept_shadow_framebuffer_ = 0;  // what stands still casts
    StillCasters still_casters_;
    glm::mat4 light_matrix_{1};  // world to shadow-map coordinates (0 to 1 in x, y and depth)
    // the sky's grid, drawn as an unlit mesh already on the screen (one instance, at the far plane)
    GLuint sky_vao_ = 0, sky_vertices_ = 0, sky_indices_ = 0;
    std::size_t sky_vertex_capacity_ = 0, sky_index_capacity_ = 0;
    static constexpr std::size_t kNoSky = ~std::size_t{0};
    std::size_t sky_instance_ = kNoSky;  // in the frame's instance buffer
    GLuint instance_buffer_ = 0;
    std::size_t instance_capacity_ = 0;
    GLuint ribbon_vao_ = 0, ribbon_vertices_ = 0, ribbon_indices_ = 0;
    std::size_t ribbon_vertex_capacity_ = 0, ribbon_index_capacity_ = 0;
    GLuint sprite_vao_ = 0, sprite_buffer_ = 0;
    std::size_t sprite_capacity_ = 0;

    // kept from frame to frame so that a steady frame allocates nothing
    std::vector<Batch> batches_;
    std::vector<Instance> frame_instances_;
    std::vector<RibbonVertex> ribbon_vertices_cpu_;
    std::vector<std::uint32_t> ribbon_indices_cpu_;
    std::vector<RibbonRun> ribbon_runs_;
    std::vector<SpriteVertex> sprites_;
    SkyGrid sky_grid_;
    std::vector<ModelVertex> sky_points_;
    ParticleSimulation particles_;
    DetailLevels detail_levels_;
    const Light* light_ = nullptr;
    const Environment* environment_ = nullptr;
    float game_delta_ = 0;
    glm::mat4 view_projection_{1};
    vec3 eye_{0};
    vec3 view_forward_{0, 0, 1};
    vec3 camera_right_{1, 0, 0}, camera_up_{0, 1, 0};
    std::array<vec4, 6> frustum_{};  // planes facing inwards, normalised
    float pixels_per_unit_ = 0;      // on screen, of a length one unit ahead of the camera
    RasteriserHandOver hand_over_;
    std::size_t nothing_instance_ = 0;  // in the frame's instance buffer, while the hand-over is on
};

}  // namespace sg::render
