#include <gtest/gtest.h>

#include <algorithm>

#include "look/MeshLibrary.h"
#include "platform/draw/MeshFacing.h"

namespace gf {
namespace {

// A unit cube of 24 vertices (each face its own four, as builders make them for flat
// normals), its triangles counter-clockwise seen from outside; `missing` faces left out.
MeshData Cube(int missing = 0) {
    MeshData mesh;
    const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    int face = 0;
    for (int a = 0; a < 3; ++a)
        for (float side : {-1.0f, 1.0f}) {
            if (face++ < missing) continue;
            const Vector3 n = axes[a] * side;
            const Vector3 u = axes[(a + 1) % 3] * side, v = axes[(a + 2) % 3];
            const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
            for (Vector3 corner : {n - u - v, n + u - v, n + u + v, n - u + v})
                mesh.vertices.push_back({corner * 0.5f, n});
            for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + k);
        }
    mesh.submeshes = {{0, static_cast<std::uint32_t>(mesh.indices.size())}};
    return mesh;
}

MeshData Reversed(MeshData mesh) {
    for (std::size_t k = 0; k + 2 < mesh.indices.size(); k += 3)
        std::swap(mesh.indices[k + 1], mesh.indices[k + 2]);
    return mesh;
}

TEST(MeshFacingTest, ClosedMeshesFaceOutOrInOpenOnesBothWays) {
    MeshData doubleQuad = Cube(5);  // one face, then the same face wound the other way
    const MeshData back = Reversed(doubleQuad);
    for (std::uint32_t i : back.indices) doubleQuad.indices.push_back(i);
    // Two cubes apart, one wound each way: no one side is the outside of both.
    MeshData twoWays = Cube();
    const MeshData other = Reversed(Cube());
    const auto base = static_cast<std::uint32_t>(twoWays.vertices.size());
    for (MeshVertex v : other.vertices) {
        v.position.x += 3;
        twoWays.vertices.push_back(v);
    }
    for (std::uint32_t i : other.indices) twoWays.indices.push_back(base + i);
    struct Case {
        const char* what;
        MeshData mesh;
        Facing facing;
    };
    const Case cases[] = {
        {"a cube", Cube(), Facing::Outward},
        {"a cube wound inwards", Reversed(Cube()), Facing::Inward},
        {"a box without a lid", Cube(1), Facing::Open},
        {"a quad seen from both sides", doubleQuad, Facing::Open},
        {"nothing", MeshData{}, Facing::Open},
        {"two pieces wound apart", twoWays, Facing::Open},
    };
    for (const Case& c : cases) EXPECT_EQ(FacingOf(c.mesh), c.facing) << c.what;
}

// A submesh of an open mesh that is closed on its own (the bars of a grate) is culled by itself;
// a piece of a closed mesh goes with the whole.
TEST(MeshFacingTest, ASubmeshIsClosedWithItsMeshOrOnItsOwn) {
    MeshData mesh = Cube();
    const auto cubeEnd = static_cast<std::uint32_t>(mesh.indices.size());
    mesh.submeshes = {{0, 6}, {6, cubeEnd - 6}};
    EXPECT_EQ(FacingOf(mesh, 0), Facing::Outward) << "one face of a closed cube";
    // An open quad beside it makes the whole open; the cube alone is still closed.
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (Vector3 p : {Vector3{3, 0, 0}, Vector3{4, 0, 0}, Vector3{4, 0, 1}})
        mesh.vertices.push_back({p, {0, 1, 0}});
    for (std::uint32_t k : {0u, 1u, 2u}) mesh.indices.push_back(base + k);
    mesh.submeshes = {{0, cubeEnd}, {cubeEnd, 3}};
    EXPECT_EQ(FacingOf(mesh), Facing::Open);
    EXPECT_EQ(FacingOf(mesh, 0), Facing::Outward);
    EXPECT_EQ(FacingOf(mesh, 1), Facing::Open);
}

// The game's slabs and joints are closed, so their far sides cost nothing (the sausage's
// pinched ends and the skewer's pieces on their stick are not, and keep both sides); the
// cell's walls are open.
TEST(MeshFacingTest, TheCutsAreClosedAndTheCellsWallsOpen) {
    for (const char* name :
         {"patty", "chunk", "steak", "tbone", "ribs", "cube", "brisket", "ham", "roast", "hog"})
        EXPECT_NE(FacingOf(MeshLibrary::Get(name)), Facing::Open) << name;
    EXPECT_EQ(FacingOf(MeshLibrary::Get("Cell")), Facing::Open);
}

}  // namespace
}  // namespace gf
