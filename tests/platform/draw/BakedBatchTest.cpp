#include <gtest/gtest.h>

#include <vector>

#include "platform/draw/BakedBatch.h"

namespace gf {
namespace {

// Two triangles in submesh 1 over four vertices, and a triangle of submesh 0 over a vertex of
// its own: the batch takes only what its submesh uses.
MeshData TwoSubmeshes() {
    MeshData mesh;
    mesh.vertices = {{{0, 0, 0}, {0, 1, 0}},
                     {{1, 0, 0}, {0, 1, 0}},
                     {{1, 0, 1}, {0, 1, 0}},
                     {{0, 0, 1}, {0, 1, 0}},
                     {{5, 5, 5}, {1, 0, 0}}};
    mesh.indices = {4, 4, 4, 0, 1, 2, 0, 2, 3};
    mesh.submeshes = {{0, 3}, {3, 6}};
    return mesh;
}

MeshInstance At(Vector3 place, Vector3 scale = {1, 1, 1}) {
    MeshInstance in;
    in.model = Matrix4::TRS(place, Quaternion{}, scale);
    const Matrix4 inverse = in.model.Inverse();
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) in.normal[c * 3 + r] = inverse.at(c, r);
    return in;
}

TEST(BakedBatchTest, EveryInstanceIsPlacedInTheWorldInItsOwnLook) {
    const MeshData mesh = TwoSubmeshes();
    BakedBatch batch;
    std::vector<MeshInstance> instances = {At({10, 0, 0}), At({0, 0, 20}, {2, 1, 2})};
    instances[1].color = Color{1, 0.5f, 0, 1};
    instances[1].marks = 0.25f;
    const BakedBatch::Changes changes = batch.Update(mesh, 1, instances);
    EXPECT_TRUE(changes.indices);
    EXPECT_EQ(changes.firstVertex, 0u);
    EXPECT_EQ(changes.vertexCount, 8u) << "four vertices an instance; submesh 0's not among them";
    EXPECT_EQ(changes.lookCount, 8u);
    ASSERT_EQ(batch.vertices().size(), 8u);
    ASSERT_EQ(batch.looks().size(), 8u);
    ASSERT_EQ(batch.indices().size(), 12u);
    // The second instance's third vertex: (1, 0, 1) scaled by 2 and moved 20 along z.
    const std::uint32_t at = batch.indices()[6 + 2];
    const BakedVertex& v = batch.vertices()[at];
    EXPECT_EQ(v.position, (Vector3{2, 0, 22}));
    EXPECT_EQ(v.local, (Vector3{1, 0, 1}));
    EXPECT_NEAR(v.normal.y, 1, 1e-6f);
    const BakedLook& look = batch.looks()[at];
    EXPECT_EQ(look.color[0], 255);
    EXPECT_EQ(look.color[1], 128);
    EXPECT_EQ(look.color[2], 0);
    EXPECT_FLOAT_EQ(look.marks, 0.25f);
    for (std::uint32_t k = 0; k < 6; ++k) {
        EXPECT_LT(batch.indices()[k], 4u) << "instance 0";
        EXPECT_EQ(batch.looks()[batch.indices()[k]].color[1], 255) << "instance 0 is white";
    }
}

// What each frame brings: nothing to build again when nothing moved, one instance's vertices
// when it alone moved, the rest of the batch from the first that differs when the count does;
// a look changed alone is painted again without its vertices.
TEST(BakedBatchTest, OnlyWhatMovedIsBuiltAgainAndOnlyWhatChangedIsPainted) {
    const MeshData mesh = TwoSubmeshes();
    struct Case {
        const char* what;
        std::vector<MeshInstance> next;
        bool indices;
        std::size_t firstVertex, vertexCount, firstLook, lookCount;
    };
    const std::vector<MeshInstance> three = {At({0, 0, 0}), At({1, 0, 0}), At({2, 0, 0})};
    std::vector<MeshInstance> browned = three;
    browned[1].color = Color{0.5f, 0.3f, 0.2f, 1};
    const std::vector<MeshInstance> four = {At({0, 0, 0}), At({1, 0, 0}), At({2, 0, 0}),
                                            At({3, 0, 0})};
    const std::vector<MeshInstance> mirrored = {At({0, 0, 0}), At({1, 0, 0}, {-1, 1, 1}),
                                                At({2, 0, 0})};
    const Case cases[] = {
        {"the same", three, false, 0, 0, 0, 0},
        {"the middle one moved", {At({0, 0, 0}), At({1, 0, 5}), At({2, 0, 0})}, false, 4, 4, 0, 0},
        {"the middle one browned", browned, false, 0, 0, 4, 4},
        {"one more at the end", four, true, 12, 4, 12, 4},
        {"the first gone", {At({1, 0, 0}), At({2, 0, 0})}, true, 0, 8, 0, 0},
        {"turned inside out", mirrored, true, 4, 4, 0, 0},
    };
    for (const Case& c : cases) {
        BakedBatch batch;
        batch.Update(mesh, 1, three);
        const BakedBatch::Changes changes = batch.Update(mesh, 1, c.next);
        EXPECT_EQ(changes.indices, c.indices) << c.what;
        EXPECT_EQ(changes.firstVertex, c.firstVertex) << c.what;
        EXPECT_EQ(changes.vertexCount, c.vertexCount) << c.what;
        EXPECT_EQ(changes.firstLook, c.firstLook) << c.what;
        EXPECT_EQ(changes.lookCount, c.lookCount) << c.what;
        EXPECT_EQ(changes.any(), c.indices || c.vertexCount > 0 || c.lookCount > 0) << c.what;
        // Whatever was kept or built, the batch is the one a fresh batch builds.
        BakedBatch fresh;
        fresh.Update(mesh, 1, c.next);
        ASSERT_EQ(batch.vertices().size(), fresh.vertices().size()) << c.what;
        for (std::size_t i = 0; i < fresh.vertices().size(); ++i) {
            EXPECT_EQ(batch.vertices()[i].position, fresh.vertices()[i].position) << c.what;
            EXPECT_EQ(batch.looks()[i].color[0], fresh.looks()[i].color[0]) << c.what;
        }
        EXPECT_EQ(batch.indices(), fresh.indices()) << c.what;
    }
}

// A mirrored placement winds its triangles the other way round on the screen: the batch turns
// them back, so culling treats it like any other.
TEST(BakedBatchTest, AMirroredInstanceKeepsItsTrianglesFacingOut) {
    const MeshData mesh = TwoSubmeshes();
    BakedBatch batch;
    const std::vector<MeshInstance> instances = {At({0, 0, 0}, {-1, 1, 1})};
    batch.Update(mesh, 1, instances);
    for (std::size_t k = 0; k < batch.indices().size(); k += 3) {
        const Vector3 a = batch.vertices()[batch.indices()[k]].position;
        const Vector3 b = batch.vertices()[batch.indices()[k + 1]].position;
        const Vector3 c = batch.vertices()[batch.indices()[k + 2]].position;
        // The mesh's triangles run (0,0,0) → (1,0,0) → (1,0,1): their cross product points
        // down (-y); mirrored in x and put back, they still do.
        EXPECT_LT(Cross(b - a, c - a).y, 0) << "triangle " << k / 3;
    }
}

TEST(BakedBatchTest, AnotherSubmeshStartsOver) {
    const MeshData mesh = TwoSubmeshes();
    BakedBatch batch;
    const std::vector<MeshInstance> one = {At({0, 0, 0})};
    batch.Update(mesh, 1, one);
    const BakedBatch::Changes changes = batch.Update(mesh, 0, one);
    EXPECT_TRUE(changes.indices);
    ASSERT_EQ(batch.vertices().size(), 1u);
    EXPECT_EQ(batch.vertices()[0].position, (Vector3{5, 5, 5}));
}

}  // namespace
}  // namespace gf
