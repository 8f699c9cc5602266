/*
 * Checks that a mesh is fitted to a softbody's resting lattice and then bent along with it. Bounds
 * measures what Fit did by putting the vertices through its matrix; the second test passes the
 * fitted matrix on to Bend, with rest points in the body's space and bent points in the world's.
 * Expected positions come from plain matrix products.
 */
#include <gtest/gtest.h>

#include "look/MeshLibrary.h"
#include "platform/draw/SoftMesh.h"
#include "platform/softbody.h"

namespace gf {
namespace {

struct Box {
    // Starts inside out so that the first point replaces both corners; a mesh without vertices
    // would leave it so.
    Vector3 min{1e9f, 1e9f, 1e9f}, max{-1e9f, -1e9f, -1e9f};
};
Box Bounds(const MeshData& mesh, const Matrix4& m) {
    Box b;
    for (const MeshVertex& v : mesh.vertices) {
        Vector3 p = m.MultiplyPoint(v.position);
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
    }
    return b;
}

TEST(SoftMeshTest, FitCoversTheBodysFootprintAndTurnsALongCutToLieAlongIt) {
    struct Case {
        const char* mesh;
        Vector3 body;
    };
    // A skewer across three cells each way, a steak down three rows, a patty on one cell.
    const Case cases[] = {{"skewer", {2.8f, 0.2f, 0.8f}},
                          {"skewer", {0.8f, 0.2f, 2.8f}},
                          {"steak", {0.8f, 0.2f, 2.8f}},
                          {"patty", {0.8f, 0.2f, 0.8f}}};
    for (const Case& c : cases) {
        // The centre sits half the height up, so the body's floor is at y = 0: 0.2 high, centre at
        // 0.1. The 0.5 in x shows whether Fit follows the lattice's place as well as its size.
        auto lattice = SoftbodyActor::BoxLattice(c.body, 4, 2, 4, {0.5f, c.body.y * 0.5f, 0});
        const MeshData& mesh = MeshLibrary::Get(c.mesh);
        Box b = Bounds(mesh, SoftMesh::Fit(mesh, lattice));
        EXPECT_NEAR(b.max.x - b.min.x, c.body.x, 0.02f) << c.mesh;
        EXPECT_NEAR(b.max.z - b.min.z, c.body.z, 0.02f) << c.mesh;
        EXPECT_NEAR((b.max.x + b.min.x) * 0.5f, 0.5f, 0.02f) << c.mesh;
        EXPECT_NEAR((b.max.z + b.min.z) * 0.5f, 0.0f, 0.02f) << c.mesh;
        EXPECT_NEAR(b.min.y, 0.0f, 0.02f) << c.mesh << " does not sit on the body's floor";
        // The height is not compared with the body's 0.2, only held under the shorter side of the
        // footprint, 0.8 in all four cases.
        EXPECT_LT(b.max.y - b.min.y, std::min(c.body.x, c.body.z)) << c.mesh;
    }
}

TEST(SoftMeshTest, BendFollowsTheLatticeAndLeavesARestingBodyAsItIs) {
    const MeshData& mesh = MeshLibrary::Get("patty");
    auto rest = SoftbodyActor::BoxLattice({0.8f, 0.2f, 0.8f}, 3, 2, 3, {0, 0.1f, 0});
    const Matrix4 local = Matrix4::TRS({2, 0, -1}, Quaternion::Euler({0, 30, 0}), {1, 1, 1});
    const Matrix4 meshToWorld = local * SoftMesh::Fit(mesh, rest);
    std::vector<Vector3> bent;
    // The rest points seen through local: Bend gets no displacement, so its result must equal
    // meshToWorld alone.
    for (Vector3 p : rest) bent.push_back(local.MultiplyPoint(p));

    std::vector<MeshVertex> out;
    ASSERT_TRUE(SoftMesh::Bend(mesh, meshToWorld, local, rest, bent, out));
    ASSERT_EQ(out.size(), mesh.vertices.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        Vector3 want = meshToWorld.MultiplyPoint(mesh.vertices[i].position);
        EXPECT_NEAR((out[i].position - want).Length(), 0.0f, 1e-4f);
    }

    // The whole lattice squashed down by 5 cm: every vertex comes down with it.
    for (Vector3& p : bent) p.y -= 0.05f;
    ASSERT_TRUE(SoftMesh::Bend(mesh, meshToWorld, local, rest, bent, out));
    for (std::size_t i = 0; i < out.size(); ++i) {
        Vector3 want = meshToWorld.MultiplyPoint(mesh.vertices[i].position);
        EXPECT_NEAR(out[i].position.y, want.y - 0.05f, 1e-3f);
    }

    // One point fewer than in rest: the two lattices no longer pair up, and Bend must say so.
    bent.pop_back();
    EXPECT_FALSE(SoftMesh::Bend(mesh, meshToWorld, local, rest, bent, out));
}

}  // namespace
}  // namespace gf
