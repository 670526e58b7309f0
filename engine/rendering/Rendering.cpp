/*
 * Lists the fields of the components that draw, light or animate a scene, each under a string key,
 * and gives texture transforms their JSON form. Each describe() fills a table of key and member
 * pairs; Renderer and LineStrip first pass theirs through one shared helper for the members they
 * have from Drawable. The two lookups on Drawable search its list of transforms by texture name:
 * one only reads, the other adds what is missing.
 */
#include <algorithm>

#include "platform/fields.h"
#include "platform/rendering.h"

namespace sg {

// Written {"texture": "_MainTex", "scale": [1, 1], "offset": [0, 0]}; a missing key keeps its
// default, so a file may give only the offset it animates from.
template <>
struct FieldTraits<TextureTransform> {
    static Json save(const TextureTransform& transform) {
        // All three keys are written, defaults included, so load() finds each of them again.
        return Json{{"texture", transform.texture},
                    {"scale", FieldTraits<vec2>::save(transform.scale)},
                    {"offset", FieldTraits<vec2>::save(transform.offset)}};
    }

    static void load(TextureTransform& transform, const Json& json, FieldLoader& loader) {
        // An array or a plain value is refused before any member is touched, so the transform
        // keeps what it held.
        if (!json.is_object()) throw FieldError("expected a texture transform, found " + describe_json_type(json));
        // Values go straight into `transform` key by key; when a later key throws, the ones before
        // it stay applied.
        for (const auto& [key, value] : json.items()) {
            try {
                if (key == "texture") FieldTraits<std::string>::load(transform.texture, value, loader);
                else if (key == "scale") FieldTraits<vec2>::load(transform.scale, value, loader);
                else if (key == "offset") FieldTraits<vec2>::load(transform.offset, value, loader);
                else throw FieldError("unknown key");
            } catch (const FieldError& error) {
                // Catches the unknown key thrown just above as well, so a misspelt "ofset" reads:
                // texture transform "ofset": unknown key.
                throw FieldError("texture transform \"" + key + "\": " + error.what());
            }
        }
    }
};

// ---- Drawable ---------------------------------------------------------------------------------

TextureTransform Drawable::texture_transform(const std::string& texture) const {
    auto found = std::find_if(texture_transforms.begin(), texture_transforms.end(),
                              [&](const TextureTransform& t) { return t.texture == texture; });
    // With two entries for one texture the first wins, here and in transform_of() alike.
    if (found != texture_transforms.end()) return *found;
    // The default is returned by value and not stored, so asking about a texture never grows the
    // list.
    TextureTransform untouched;
    untouched.texture = texture;
    return untouched;
}

// The reference points into the vector: a later call that adds an entry may move the elements, so
// use it before asking for another texture.
TextureTransform& Drawable::transform_of(const std::string& texture) {
    auto found = std::find_if(texture_transforms.begin(), texture_transforms.end(),
                              [&](const TextureTransform& t) { return t.texture == texture; });
    if (found != texture_transforms.end()) return *found;
    // only the first change to a texture adds an entry; scrolling it every frame reuses that one
    TextureTransform& added = texture_transforms.emplace_back();
    // Without its name the entry could be missed by the next lookup, which would then add another.
    added.texture = texture;
    return added;
}

namespace {

// Drawable's members are typed `M Drawable::*`; naming the member type converts them to T's table.
template <class T>
void describe_drawable(Fields<T>& f) {
    // `template` is needed because the type of `f` depends on T; without it the `<` would parse as
    // less-than.
    f.template field<bool>("enabled", &T::enabled);
    f.template field<std::shared_ptr<const Material>>("material", &T::material);
    f.template field<std::vector<TextureTransform>>("texture_transforms", &T::texture_transforms);
}

}  // namespace

// ---- Renderer and line strip ------------------------------------------------------------------

void Renderer::describe(Fields<Renderer>& f) {
    describe_drawable(f);
    f.field("mesh", &Renderer::mesh);
    f.field("model", &Renderer::model);
    f.field("color", &Renderer::color);
    f.field("shadows", &Renderer::shadows);
    f.field("faces_camera", &Renderer::faces_camera);
}

SG_COMPONENT(Renderer)

void LineStrip::describe(Fields<LineStrip>& f) {
    describe_drawable(f);
    f.field("points", &LineStrip::points);
    f.field("start_width", &LineStrip::start_width);
    f.field("end_width", &LineStrip::end_width);
    f.field("color", &LineStrip::color);
}

SG_COMPONENT(LineStrip)

// ---- Effects, animation and light ---------------------------------------------------------------

void ParticleEffect::describe(Fields<ParticleEffect>& f) {
    f.field("play_on_awake", &ParticleEffect::play_on_awake);
    f.field("looping", &ParticleEffect::looping);
    f.field("start_color", &ParticleEffect::start_color);
    f.field("rate", &ParticleEffect::rate);
    f.field("lifetime", &ParticleEffect::lifetime);
    f.field("speed", &ParticleEffect::speed);
    f.field("size", &ParticleEffect::size);
    f.field("duration", &ParticleEffect::duration);
    // Run state stands in the same table as the settings, so whatever walks the fields meets
    // `playing` and `plays` too.
    f.field("playing", &ParticleEffect::playing);
    f.field("plays", &ParticleEffect::plays);
}

SG_COMPONENT(ParticleEffect)

void Animator::describe(Fields<Animator>& f) {
    // Listed directly, since describe_drawable() would also require a material and texture
    // transforms of the type.
    f.field("enabled", &Animator::enabled);
    f.field("animation", &Animator::animation);
}

SG_COMPONENT(Animator)

void Light::describe(Fields<Light>& f) {
    f.field("color", &Light::color);
    f.field("intensity", &Light::intensity);
    f.field("range", &Light::range);
    f.field("directional", &Light::directional);
}

SG_COMPONENT(Light)

void Environment::describe(Fields<Environment>& f) {
    f.field("sky_top", &Environment::sky_top);
    f.field("sky_horizon", &Environment::sky_horizon);
    f.field("sky_ambient", &Environment::sky_ambient);
    f.field("ground_ambient", &Environment::ground_ambient);
    f.field("fog_start", &Environment::fog_start);
    f.field("fog_end", &Environment::fog_end);
    f.field("shadow_distance", &Environment::shadow_distance);
    // Renderer uses the key "shadows" too; each component fills its own table, so the two don't
    // clash.
    f.field("shadows", &Environment::shadows);
}

SG_COMPONENT(Environment)

}  // namespace sg
