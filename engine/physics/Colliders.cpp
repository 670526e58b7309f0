#include <algorithm>

#include "platform/fields.h"
#include "platform/physics.h"

namespace sg {

Body* Collider::attached_body() const {
    for (const Object* at = &object(); at; at = at->parent())
        if (Body* body = at->get<Body>()) return body;
    return nullptr;
}

void Collider::world_bounds(vec3& low, vec3& high) const {
    const std::uint32_t placement = object().placement_version();
    const vec3 size = shape_size();
    if (!kept_.known || kept_.placement != placement || kept_.center != center || kept_.size != size) {
        shape_bounds(kept_.low, kept_.high);
        kept_.known = true;
        kept_.placement = placement;
        kept_.center = center;
        kept_.size = size;
    }
    low = kept_.low;
    high = kept_.high;
}

void BoxCollider::shape_bounds(vec3& low, vec3& high) const {
    // The object's transform is affine, so the corners are the centre plus or minus the three
    // mapped half edges; their absolute sum is the half size of the box around them.
    // Each point is the object's position plus its turn and scale of the local point, then mapped
    // through the parents; the middle part depends on the turn, the scale and the shape alone, so it
    // is kept while they stay (to the bit), and the box comes out with the very bits it had.
    const Object& o = object();
    const quat rotation = o.local_rotation();
    const vec3 scale = o.local_scale();
    Turned& t = turned_;
    if (!t.known || !same_bits(t.rotation, rotation) || !same_bits(t.scale, scale) || !same_bits(t.center, center) ||
        !same_bits(t.size, size)) {
        const vec3 half = size * 0.5f;
        const vec3 local[4] = {center, center + vec3(half.x, 0, 0), center + vec3(0, half.y, 0), center + vec3(0, 0, half.z)};
        for (int k = 0; k < 4; ++k) t.points[k] = rotation * (scale * local[k]);
        t.known = true;
        t.rotation = rotation;
        t.scale = scale;
        t.center = center;
        t.size = size;
    }
    vec3 points[4] = {t.points[0], t.points[1], t.points[2], t.points[3]};
    o.place_turned_points(points);
    const vec3 mid = points[0];
    vec3 reach = glm::abs(points[1] - mid) + glm::abs(points[2] - mid) + glm::abs(points[3] - mid);
    low = mid - reach;
    high = mid + reach;
}

void SphereCollider::shape_bounds(vec3& low, vec3& high) const {
    const Object& o = object();
    vec3 scale = glm::abs(o.lossy_scale());
    float reach = radius * std::max({scale.x, scale.y, scale.z});
    vec3 mid = o.transform_point(center);
    low = mid - vec3(reach);
    high = mid + vec3(reach);
}

void Body::describe(Fields<Body>& f) {
    f.field("mass", &Body::mass);
    f.field("use_gravity", &Body::use_gravity);
    f.field("kinematic", &Body::kinematic);
    f.field("drag", &Body::drag);
    f.field("velocity", &Body::velocity);
    f.field("constraints", &Body::constraints);
}
SG_COMPONENT(Body)

// The inherited members are named through the derived type, so their types are spelled out.
void BoxCollider::describe(Fields<BoxCollider>& f) {
    f.field<bool>("is_trigger", &BoxCollider::is_trigger);
    f.field<vec3>("center", &BoxCollider::center);
    f.field("size", &BoxCollider::size);
}
SG_COMPONENT(BoxCollider)

void SphereCollider::describe(Fields<SphereCollider>& f) {
    f.field<bool>("is_trigger", &SphereCollider::is_trigger);
    f.field<vec3>("center", &SphereCollider::center);
    f.field("radius", &SphereCollider::radius);
}
SG_COMPONENT(SphereCollider)

}  // namespace sg
