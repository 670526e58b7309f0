// The shadow map's copy of a mesh: the same triangles over one corner per spot.
#include <gtest/gtest.h>

#include "render/PrimitiveMeshes.h"
#include "render/SharedPositions.h"

namespace sg::render {
namespace {

TEST(SharedPositions, AFlatShadedBoxKeepsItsTrianglesOverItsEightCorners) {
    // each face of the box has corners of its own for its normal: 24 of them
    const MeshData box = build_primitive(Primitive::box);
    ASSERT_EQ(box.vertices.size(), 24u);
    const SharedPositions shared = share_positions(box.vertices, box.indices);
    EXPECT_EQ(shared.positions.size(), 8u);
    ASSERT_EQ(shared.indices.size(), box.indices.size());
    // every triangle has the same corners in the same order, so its winding and front stay
    for (std::size_t i = 0; i < box.indices.size(); ++i) {
        ASSERT_LT(shared.indices[i], shared.positions.size());
        EXPECT_EQ(shared.positions[shared.indices[i]], box.vertices[box.indices[i]].position) << i;
    }
}

TEST(SharedPositions, CornersApartStayApart) {
    struct Vertex {
        vec3 position;
    };
    const std::vector<Vertex> vertices = {{{0, 0, 0}}, {{1, 0, 0}}, {{0, 1, 0}}, {{1, 0, 0}}, {{1, 1e-6f, 0}}, {{0, 1, 0}}};
    const std::vector<std::uint32_t> indices = {0, 1, 2, 3, 4, 5};
    const SharedPositions shared = share_positions(vertices, indices);
    EXPECT_EQ(shared.positions.size(), 4u);
    EXPECT_EQ(shared.indices, (std::vector<std::uint32_t>{0, 1, 2, 1, 3, 2}));
}

}  // namespace
}  // namespace sg::render
