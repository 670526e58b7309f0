#pragma once
// What the front end draws, as plain data: meshes with materials, line strips, particle effects,
// animation controllers and lights. Headless runs keep the same data and draw nothing.
#include <string>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/resources.h"
#include "platform/scene.h"

namespace sg {

// A picture resource ("ITEM/ad"); its `name` is the picture's own name.
struct Texture : Resource {
    static constexpr ResourceKind kind = ResourceKind::texture;
    std::string file;  // the image file under assets/resources
    int width = 0;
    int height = 0;
};

// A material resource ("mat0", "Selector").
struct Material : Resource {
    static constexpr ResourceKind kind = ResourceKind::material;
    vec4 color{1};
    std::shared_ptr<const Texture> texture;  // "_MainTex"
    bool unlit = false;
    bool transparent = false;
};

// Scale and offset of one named texture of a renderer's own copy of its material.
struct TextureTransform {
    std::string texture = "_MainTex";
    vec2 scale{1};
    vec2 offset{0};
};

// Shared by the mesh renderer and the line strip.
class Drawable : public Component {
public:
    bool enabled = true;
    std::shared_ptr<const Material> material;
    std::vector<TextureTransform> texture_transforms;

    void set_material(std::shared_ptr<const Material> shared) { material = std::move(shared); }
    void set_texture_scale(const std::string& texture, vec2 scale) { transform_of(texture).scale = scale; }
    void set_texture_offset(const std::string& texture, vec2 offset) { transform_of(texture).offset = offset; }
    TextureTransform texture_transform(const std::string& texture) const;

private:
    TextureTransform& transform_of(const std::string& texture);
};

// A primitive mesh drawn with a material: "box", "cylinder", "cone", "sphere", "plane"; or, when
// `model` names one, a model under assets/models ("towers/normal_top" is
// assets/models/towers/normal_top.glb), its own colours multiplied with the material's.
class Renderer : public Drawable {
public:
    static constexpr bool kReusable = true;  // nothing to let go of: a spawn may take a spent one

    std::string mesh = "box";
    std::string model;  // "" draws the primitive mesh
    vec4 color{1};      // multiplied with the material's colour
    bool shadows = true;  // casts the sun's shadow (the land and the road need not: they only receive)
    // turns about its own up axis to show the camera its front (its -z side, as a quad's): a flat
    // glow looks the same from every side at the cost of one layer of pixels
    bool faces_camera = false;

    static const TypeInfo& static_type();
    static void describe(Fields<Renderer>& f);
};

// A line through points in world space, its width running from start to end.
class LineStrip : public Drawable {
public:
    static constexpr bool kReusable = true;  // a spent one keeps the room of its points for the next

    std::vector<vec3> points;
    float start_width = 0.1f;
    float end_width = 0.1f;
    vec4 color{1};

    void set_point_count(std::size_t count) { points.resize(count); }
    void set_point(std::size_t index, vec3 point) {
        if (index < points.size()) points[index] = point;
    }

    static const TypeInfo& static_type();
    static void describe(Fields<LineStrip>& f);
};

class ParticleEffect : public Component {
public:
    bool play_on_awake = true;
    bool looping = true;
    vec4 start_color{1};
    float rate = 20;        // particles per second
    float lifetime = 1;     // seconds
    float speed = 1;        // world units per second
    float size = 0.2f;
    float duration = 1;     // seconds of emission when not looping
    bool playing = false;
    int plays = 0;          // times play() restarted the effect

    void play() {
        playing = true;
        ++plays;
    }
    void stop() { playing = false; }
    bool is_playing() const { return playing; }
    void on_create() override {
        if (play_on_awake) play();
    }

    static const TypeInfo& static_type();
    static void describe(Fields<ParticleEffect>& f);
};

class Animator : public Component {
public:
    bool enabled = true;
    std::string animation;  // the name of the animation the front end plays while enabled

    static const TypeInfo& static_type();
    static void describe(Fields<Animator>& f);
};

// How the scene's light and air look: the sky's gradient behind everything, the ambient light from
// the sky above and the ground below, the fog that fades far things into the horizon, and how far
// from the camera the sun's shadows reach. Read from the first shown one; without one the front end
// lights the scene plainly.
class Environment : public Component {
public:
    vec4 sky_top{0.32f, 0.55f, 0.86f, 1};
    vec4 sky_horizon{0.75f, 0.85f, 0.95f, 1};
    vec4 sky_ambient{0.45f, 0.5f, 0.58f, 1};
    vec4 ground_ambient{0.3f, 0.28f, 0.22f, 1};
    float fog_start = 40;    // world units from the camera
    float fog_end = 140;
    float shadow_distance = 45;  // the sun's shadows cover this far round what the camera looks at
    bool shadows = true;

    static const TypeInfo& static_type();
    static void describe(Fields<Environment>& f);
};

class Light : public Component {
public:
    vec4 color{1};
    float intensity = 1;
    float range = 10;
    bool directional = false;

    static const TypeInfo& static_type();
    static void describe(Fields<Light>& f);
};

}  // namespace sg
