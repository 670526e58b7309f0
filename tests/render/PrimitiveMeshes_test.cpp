// The primitive meshes fit the unit cube the scenes size them by, face outwards, and wind their
// triangles counter-clockwise seen from outside.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "render/PrimitiveMeshes.h"

namespace sg::render {
namespace {

TEST(PrimitiveMeshes, FillTheUnitCubeWithOutwardFacesForEachNamedMesh) {
    for (const Detail detail : {Detail::full, Detail::far, Detail::tiny})
    for (const char* name : {"box", "cylinder", "cone", "sphere", "plane"}) {
        const std::optional<Primitive> primitive = primitive_named(name);
        ASSERT_TRUE(primitive) << name;
        SCOPED_TRACE(static_cast<int>(detail));
        const MeshData mesh = build_primitive(*primitive, detail);
        ASSERT_FALSE(mesh.indices.empty()) << name;
        ASSERT_EQ(mesh.indices.size() % 3, 0u) << name;
        vec3 low(1e9f), high(-1e9f);
        for (const MeshVertex& v : mesh.vertices) {
            low = glm::min(low, v.position);
            high = glm::max(high, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1, 1e-4f) << name;
        }
        const bool flat = std::string(name) == "plane";
        // a hexagon round the y axis reaches the cube's sides in z but falls short of them in x
        const float round_x = detail == Detail::tiny ? 0.5f * (1 - std::cos(3.14159265f / 6)) + 1e-4f : 1e-4f;
        EXPECT_LE(-0.5f - 1e-4f, low.x) << name;
        EXPECT_NEAR(low.x, -0.5f, round_x) << name;
        EXPECT_NEAR(high.x, 0.5f, round_x) << name;
        EXPECT_LE(high.x, 0.5f + 1e-4f) << name;
        EXPECT_NEAR(low.y, flat ? 0.f : -0.5f, 1e-4f) << name;
        EXPECT_NEAR(high.y, flat ? 0.f : 0.5f, 1e-4f) << name;
        EXPECT_NEAR(low.z, -0.5f, 1e-4f) << name;
        EXPECT_NEAR(high.z, 0.5f, 1e-4f) << name;

        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            ASSERT_LT(mesh.indices[i + 2], mesh.vertices.size());
            const MeshVertex& a = mesh.vertices[mesh.indices[i]];
            const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
            const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
            const vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            if (glm::length(face) < 1e-9f) continue;
            const vec3 centre = (a.position + b.position + c.position) / 3.0f;
            const vec3 normal = glm::normalize(a.normal + b.normal + c.normal);
            // the winding agrees with the normals, and (the shapes being convex) both point away
            // from the middle
            EXPECT_GT(glm::dot(face, normal), 0) << name << " triangle " << i / 3;
            if (!flat) {
                EXPECT_GT(glm::dot(normal, centre), 0) << name << " triangle " << i / 3;
            }
        }
    }
    EXPECT_FALSE(primitive_named("teapot"));
}

TEST(PrimitiveMeshes, TheFarLevelOfARoundMeshHasAtMostHalfTheTriangles) {
    for (const Primitive round : {Primitive::cylinder, Primitive::cone, Primitive::sphere})
        EXPECT_LE(build_primitive(round, Detail::far).indices.size() * 2, build_primitive(round, Detail::full).indices.size());
    EXPECT_EQ(build_primitive(Primitive::box, Detail::far).indices.size(), build_primitive(Primitive::box).indices.size());
}

}  // namespace
}  // namespace sg::render
