// The primitive meshes fit the unit cube the scenes size them by, face outwards, and wind their
// triangles counter-clockwise seen from outside.
#include <gtest/gtest.h>

#include "desktop/PrimitiveMeshes.h"

namespace sg::desktop {
namespace {

// Builds each mesh by name and checks it in two passes. The first runs over the vertices for unit
// normals and the overall extent, the second over the index triples for the direction each
// triangle faces. The plane is the exception throughout, as it has no thickness and no inside.
TEST(PrimitiveMeshes, FillTheUnitCubeWithOutwardFacesForEachNamedMesh) {
    for (const char* name : {"box", "cylinder", "cone", "sphere", "plane"}) {
        const std::optional<Primitive> primitive = primitive_named(name);
        ASSERT_TRUE(primitive) << name;
        const MeshData mesh = build_primitive(*primitive);
        ASSERT_FALSE(mesh.indices.empty()) << name;
        ASSERT_EQ(mesh.indices.size() % 3, 0u) << name;
        // Start beyond any expected coordinate and the wrong way round, so the first vertex
        // replaces both.
        vec3 low(1e9f), high(-1e9f);
        for (const MeshVertex& v : mesh.vertices) {
            low = glm::min(low, v.position);
            high = glm::max(high, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1, 1e-4f) << name;
        }
        const bool flat = std::string(name) == "plane";
        EXPECT_NEAR(low.x, -0.5f, 1e-4f) << name;
        EXPECT_NEAR(high.x, 0.5f, 1e-4f) << name;
        EXPECT_NEAR(low.y, flat ? 0.f : -0.5f, 1e-4f) << name;
        EXPECT_NEAR(high.y, flat ? 0.f : 0.5f, 1e-4f) << name;
        EXPECT_NEAR(low.z, -0.5f, 1e-4f) << name;
        EXPECT_NEAR(high.z, 0.5f, 1e-4f) << name;

        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            ASSERT_LT(mesh.indices[i + 2], mesh.vertices.size());
            const MeshVertex& a = mesh.vertices[mesh.indices[i]];
            const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
            const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
            // The cross product points towards the side from which a, b, c run counter-clockwise.
            const vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            // A triangle without area has no direction to compare.
            if (glm::length(face) < 1e-9f) continue;
            const vec3 centre = (a.position + b.position + c.position) / 3.0f;
            const vec3 normal = glm::normalize(a.normal + b.normal + c.normal);
            // the winding agrees with the normals, and (the shapes being convex) both point away
            // from the middle
            EXPECT_GT(glm::dot(face, normal), 0) << name << " triangle " << i / 3;
            // The plane's triangles lie at height 0 with the origin, so the product would be 0 for
            // an upright normal.
            if (!flat) {
                EXPECT_GT(glm::dot(normal, centre), 0) << name << " triangle " << i / 3;
            }
        }
    }
    // An unknown name gives an empty result.
    EXPECT_FALSE(primitive_named("teapot"));
}

}  // namespace
}  // namespace sg::desktop
