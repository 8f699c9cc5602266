#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "look/CutMeshes.h"
#include "look/MeshLibrary.h"

namespace gf::gl {
namespace {

std::vector<std::string> ShippedCropMeshes() {
    std::ifstream in(GRILLFIELD_SOURCE_DIR "/content/game.json");
    auto doc = nlohmann::json::parse(in);
    std::vector<std::string> out;
    for (const auto& crop : doc["crops"]) out.push_back(crop["look"]["mesh"]);
    return out;
}

// Every cut a crop may name has a shape of its own, and the shipped crops name only those.
TEST(MeshLibraryTest, EveryCutOfTheTableHasAMeshOfItsOwn) {
    std::set<std::size_t> vertexCounts;
    for (const auto& cut : kCutMeshes) {
        ASSERT_TRUE(MeshLibrary::Has(cut.name)) << cut.name;
        vertexCounts.insert(MeshLibrary::Get(cut.name).vertices.size());
    }
    EXPECT_EQ(vertexCounts.size(), kCutMeshes.size()) << "two cuts share a shape";
    for (const auto& name : ShippedCropMeshes()) EXPECT_NE(FindCutMesh(name), nullptr) << name;
}

TEST(MeshLibraryTest, SubmeshesCoverWholeTrianglesOfRealVertices) {
    for (const auto& name : MeshLibrary::Names()) {
        const MeshData& mesh = MeshLibrary::Get(name);
        std::uint32_t covered = 0;
        for (const Submesh& sub : mesh.submeshes) {
            EXPECT_EQ(sub.count % 3, 0u) << name;
            EXPECT_EQ(sub.first, covered) << name;
            covered += sub.count;
        }
        EXPECT_EQ(covered, mesh.indices.size()) << name;
        for (std::uint32_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size()) << name;
        for (const MeshVertex& v : mesh.vertices)
            EXPECT_NEAR(v.normal.Length(), 1.0f, 1e-3f) << name;
    }
}

TEST(MeshLibraryTest, CutsHaveATopThatCooksAndSidesInAUnitFootprint) {
    for (const auto& name : ShippedCropMeshes()) {
        const MeshData& mesh = MeshLibrary::Get(name);
        ASSERT_GE(mesh.submeshes.size(), 3u) << name;
        EXPECT_GT(mesh.submeshes[0].count, 0u) << name << " has no top";
        EXPECT_GT(mesh.submeshes[1].count, 0u) << name << " has no sides";
        float widest = 0;
        for (const MeshVertex& v : mesh.vertices)
            widest = std::max({widest, std::fabs(v.position.x), std::fabs(v.position.z)});
        EXPECT_GT(widest, 0.2f) << name;
        EXPECT_LT(widest, 0.6f) << name;
    }
}

// The camera looks at the field from the near side and above: a cut standing taller than a
// slab hides the one growing in the cell behind it.
TEST(MeshLibraryTest, CutsLieLowOnTheirCell) {
    for (const auto& name : ShippedCropMeshes()) {
        const MeshData& mesh = MeshLibrary::Get(name);
        float lowest = 1, highest = -1;
        for (const MeshVertex& v : mesh.vertices) {
            lowest = std::min(lowest, v.position.y);
            highest = std::max(highest, v.position.y);
        }
        EXPECT_GE(lowest, -0.01f) << name << " sinks into the grill";
        EXPECT_LT(highest, 0.3f) << name << " stands too tall";
    }
}

TEST(MeshLibraryTest, AnUnknownNameIsDrawnAsABox) {
    EXPECT_FALSE(MeshLibrary::Has("steak "));
    EXPECT_EQ(&MeshLibrary::Get("steak "), &MeshLibrary::Get("Cube"));
}

}  // namespace
}  // namespace gf::gl
