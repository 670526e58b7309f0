/*
 * Builds each primitive as a vertex list and a triangle index list. `build_primitive` turns the
 * detail into a segment count and calls one shape function, which fills a Builder of its own and
 * returns its mesh. The Builder hands back an index for every vertex added, so vertices go in
 * before the triangles that name them. Corners are repeated wherever two surfaces meet with
 * different normals or texture coordinates, which keeps box edges and rims sharp.
 */
#include "render/PrimitiveMeshes.h"

#include <cmath>

namespace sg::render {

namespace {

constexpr float kTau = 6.28318530717958647692f;
// Segments around a round mesh: the meshes are small on screen, and more would only load the
// software rasteriser.
int round_segments(Detail detail) {
    switch (detail) {
        case Detail::far: return 8;
        case Detail::tiny: return 6;
        case Detail::full:
        case Detail::count: break;
    }
    return 16;
}

// Grows one mesh. Several surfaces may share a Builder, as a cylinder's side and discs do, so
// indices count from the start of the whole mesh.
struct Builder {
    MeshData mesh;

    std::uint16_t vertex(vec3 position, vec3 normal, vec2 uv) {
        mesh.vertices.push_back({position, normal, uv});
        // Indices are 16 bits, so a mesh must stay within 65536 vertices; the largest here, the
        // full sphere, has 11 * 17 = 187.
        return static_cast<std::uint16_t>(mesh.vertices.size() - 1);
    }
    void triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) { mesh.indices.insert(mesh.indices.end(), {a, b, c}); }
    // a, b, c, d counter-clockwise seen from the front
    void quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
        // Split along the a-c diagonal; both halves keep the corners' order and so face the same
        // way.
        triangle(a, b, c);
        triangle(a, c, d);
    }
};

MeshData box() {
    Builder b;
    // each face: its normal and two in-plane axes whose cross product is the normal
    const vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const vec3& n : normals) {
        // Crossing +y with a normal along y would give zero, so those two faces take x instead.
        // For n = +x, u is -z and v is +y, which keeps the picture upright on the sides.
        vec3 u = std::abs(n.y) > 0.5f ? vec3(1, 0, 0) : glm::cross(vec3(0, 1, 0), n);
        vec3 v = glm::cross(n, u);
        vec3 centre = n * 0.5f;
        auto a = b.vertex(centre - u * 0.5f - v * 0.5f, n, {0, 0});
        auto c1 = b.vertex(centre + u * 0.5f - v * 0.5f, n, {1, 0});
        auto c2 = b.vertex(centre + u * 0.5f + v * 0.5f, n, {1, 1});
        auto d = b.vertex(centre - u * 0.5f + v * 0.5f, n, {0, 1});
        b.quad(a, c1, c2, d);
    }
    return b.mesh;
}

// A flat disc at height y, facing up or down.
void disc(Builder& b, float y, bool up, int segments) {
    vec3 n(0, up ? 1.f : -1.f, 0);
    auto centre = b.vertex({0, y, 0}, n, {0.5f, 0.5f});
    std::uint16_t first = 0;
    // One rim vertex more than there are segments: the last lies on the first, so i + 1 below
    // never has to wrap.
    for (int i = 0; i <= segments; ++i) {
        float angle = kTau * static_cast<float>(i) / static_cast<float>(segments);
        float x = std::sin(angle) * 0.5f, z = std::cos(angle) * 0.5f;
        auto rim = b.vertex({x, y, z}, n, {x + 0.5f, z + 0.5f});
        // The Builder may already hold a side: in a 16-segment cylinder the top disc's centre is
        // vertex 34 and its rim starts at 35.
        if (i == 0) first = rim;
    }
    for (int i = 0; i < segments; ++i) {
        auto r0 = static_cast<std::uint16_t>(first + i), r1 = static_cast<std::uint16_t>(first + i + 1);
        // the angle grows from +z towards +x, so (centre, r0, r1) winds counter-clockwise about +y
        if (up) b.triangle(centre, r0, r1);
        else b.triangle(centre, r1, r0);
    }
}

MeshData cylinder(int segments) {
    Builder b;
    std::uint16_t first = static_cast<std::uint16_t>(b.mesh.vertices.size());
    // The seam column is stored twice, with t = 0 and t = 1; shared, the last quad's picture would
    // run backwards from 15/16 to 0.
    for (int i = 0; i <= segments; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(segments);
        float angle = kTau * t;
        vec3 n(std::sin(angle), 0, std::cos(angle));
        b.vertex(vec3(n.x * 0.5f, -0.5f, n.z * 0.5f), n, {t, 0});
        b.vertex(vec3(n.x * 0.5f, 0.5f, n.z * 0.5f), n, {t, 1});
    }
    for (int i = 0; i < segments; ++i) {
        // Columns were added as bottom, top pairs, so column i starts at first + 2 * i and the
        // next one two further on.
        auto bottom0 = static_cast<std::uint16_t>(first + 2 * i), top0 = static_cast<std::uint16_t>(bottom0 + 1);
        auto bottom1 = static_cast<std::uint16_t>(bottom0 + 2), top1 = static_cast<std::uint16_t>(bottom0 + 3);
        b.quad(bottom0, bottom1, top1, top0);
    }
    // The discs add rim vertices of their own, since the side's point outwards and a cap needs
    // normals along y.
    disc(b, 0.5f, true, segments);
    disc(b, -0.5f, false, segments);
    return b.mesh;
}

MeshData cone(int segments) {
    Builder b;
    // the side's normal leans up by the slope: radius 0.5 over height 1
    const float lean = 0.5f;
    const auto n = static_cast<float>(segments);
    // Segments share no vertices, because the apex needs a different normal in each one.
    for (int i = 0; i < segments; ++i) {
        float t0 = static_cast<float>(i) / n, t1 = static_cast<float>(i + 1) / n;
        // The apex takes the direction halfway across its segment: with 8 segments the first spans
        // 0 to 45 degrees and its apex normal points to 22.5.
        float mid = kTau * (t0 + t1) * 0.5f;
        auto normal_at = [&](float angle) { return glm::normalize(vec3(std::sin(angle), lean, std::cos(angle))); };
        float a0 = kTau * t0, a1 = kTau * t1;
        auto r0 = b.vertex({std::sin(a0) * 0.5f, -0.5f, std::cos(a0) * 0.5f}, normal_at(a0), {t0, 0});
        auto r1 = b.vertex({std::sin(a1) * 0.5f, -0.5f, std::cos(a1) * 0.5f}, normal_at(a1), {t1, 0});
        auto apex = b.vertex({0, 0.5f, 0}, normal_at(mid), {(t0 + t1) * 0.5f, 1});
        b.triangle(r0, r1, apex);
    }
    disc(b, -0.5f, false, segments);
    return b.mesh;
}

MeshData sphere(int segments) {
    Builder b;
    // an even number of stacks puts a ring on the equator, so the sphere is as wide as the cube
    const int stacks = segments >= 16 ? 10 : segments >= 8 ? 6 : 4, slices = segments;
    for (int s = 0; s <= stacks; ++s) {
        float v = static_cast<float>(s) / stacks;
        float polar = v * kTau * 0.5f;  // 0 at the bottom pole
        for (int i = 0; i <= slices; ++i) {
            float u = static_cast<float>(i) / slices;
            float angle = u * kTau;
            // A unit vector, so it serves as the normal and, halved, as the position. The minus on
            // the cosine starts the rings at the bottom, where v is 0.
            vec3 n(std::sin(polar) * std::sin(angle), -std::cos(polar), std::sin(polar) * std::cos(angle));
            b.vertex(n * 0.5f, n, {u, v});
        }
    }
    for (int s = 0; s < stacks; ++s)
        for (int i = 0; i < slices; ++i) {
            // Each ring holds slices + 1 vertices, its seam stored twice. With 16 slices, s = 2
            // and i = 3 give low0 = 37 and high0 = 54, directly above it.
            auto low0 = static_cast<std::uint16_t>(s * (slices + 1) + i), low1 = static_cast<std::uint16_t>(low0 + 1);
            auto high0 = static_cast<std::uint16_t>(low0 + slices + 1), high1 = static_cast<std::uint16_t>(high0 + 1);
            // A pole's ring shrinks to a point, so one triangle of each quad there would have no
            // area. The lowest stack skips the one with two low corners, the highest the one with
            // two high corners.
            if (s > 0) b.triangle(low0, low1, high0);
            if (s < stacks - 1) b.triangle(low1, high1, high0);
        }
    return b.mesh;
}

MeshData plane() {
    Builder b;
    vec3 n(0, 1, 0);
    // The corners run along z before x, since z cross x is +y; the other way round the front would
    // face down.
    auto a = b.vertex({-0.5f, 0, -0.5f}, n, {0, 0});
    auto c1 = b.vertex({-0.5f, 0, 0.5f}, n, {0, 1});
    auto c2 = b.vertex({0.5f, 0, 0.5f}, n, {1, 1});
    auto d = b.vertex({0.5f, 0, -0.5f}, n, {1, 0});
    b.quad(a, c1, c2, d);
    return b.mesh;
}

MeshData quad() {
    Builder b;
    vec3 n(0, 0, -1);
    // Here y comes before x, which turns the front to -z, in line with the normal.
    auto a = b.vertex({-0.5f, -0.5f, 0}, n, {0, 0});
    auto c1 = b.vertex({-0.5f, 0.5f, 0}, n, {0, 1});
    auto c2 = b.vertex({0.5f, 0.5f, 0}, n, {1, 1});
    auto d = b.vertex({0.5f, -0.5f, 0}, n, {1, 0});
    b.quad(a, c1, c2, d);
    return b.mesh;
}

}  // namespace

// Names must match exactly, case included. "quad" gives nullopt too: that mesh is reached only
// through the enum.
std::optional<Primitive> primitive_named(std::string_view name) {
    if (name == "box") return Primitive::box;
    if (name == "cylinder") return Primitive::cylinder;
    if (name == "cone") return Primitive::cone;
    if (name == "sphere") return Primitive::sphere;
    if (name == "plane") return Primitive::plane;
    return std::nullopt;
}

MeshData build_primitive(Primitive primitive, Detail detail) {
    const int segments = round_segments(detail);
    switch (primitive) {
        case Primitive::box: return box();
        case Primitive::cylinder: return cylinder(segments);
        case Primitive::cone: return cone(segments);
        case Primitive::sphere: return sphere(segments);
        case Primitive::plane: return plane();
        case Primitive::quad:
        case Primitive::count: break;
    }
    // `count` ends up here as well, so it yields a quad and not an empty mesh.
    return quad();
}

}  // namespace sg::render
