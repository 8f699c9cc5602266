#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "look/CutMeshes.h"
#include "look/MeshLibrary.h"

namespace gf::gl {
namespace {

std::vector<std::string> ShippedCropMeshes() {
    std::ifstream in(GRILLFIELD_SOURCE_DIR "/content/game.json");
    // Parsing throws if the file can't be read, which fails the calling test.
    auto doc = nlohmann::json::parse(in);
    std::vector<std::string> out;
    for (const auto& crop : doc["crops"]) out.push_back(crop["look"]["mesh"]);
    return out;
}

// Every cut a crop may name has a shape of its own, and the shipped crops name only those.
TEST(MeshLibraryTest, EveryCutOfTheTableHasAMeshOfItsOwn) {
    // Two shapes are one when their vertices lie in the same places.
    std::set<std::vector<float>> shapes;
    for (const auto& cut : kCutMeshes) {
        ASSERT_TRUE(MeshLibrary::Has(cut.name)) << cut.name;
        std::vector<float> places;
        for (const MeshVertex& v : MeshLibrary::Get(cut.name).vertices)
            places.insert(places.end(), {v.position.x, v.position.y, v.position.z});
        shapes.insert(places);
    }
    EXPECT_EQ(shapes.size(), kCutMeshes.size()) << "two cuts share a shape";
    for (const auto& name : ShippedCropMeshes()) EXPECT_NE(FindCutMesh(name), nullptr) << name;
}

TEST(MeshLibraryTest, SubmeshesCoverWholeTrianglesOfRealVertices) {
    for (const auto& name : MeshLibrary::Names()) {
        const MeshData& mesh = MeshLibrary::Get(name);
        std::uint32_t covered = 0;
        for (const Submesh& sub : mesh.submeshes) {
            // Each submesh must start where the one before it ended. With counts 6 and 12 the
            // starts are 0 and 6 and the total is 18, so no index is skipped or drawn twice.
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
        // This is the farthest reach from the mesh's origin along x or z, so a centred cut one
        // unit wide gives 0.5.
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

// The vertices of one submesh of a mesh.
std::vector<Vector3> PartOf(const MeshData& mesh, std::size_t submesh) {
    std::vector<Vector3> out;
    const Submesh& sub = mesh.submeshes.at(submesh);
    for (std::uint32_t i = sub.first; i < sub.first + sub.count; ++i)
        out.push_back(mesh.vertices[mesh.indices[i]].position);
    return out;
}

float Highest(const std::vector<Vector3>& points) {
    float y = -1e9f;
    for (Vector3 p : points) y = std::max(y, p.y);
    return y;
}

// Seen from above at a glance, each cut shows what it is: the skewer's pieces apart on a stick
// that runs past them, the T-bone's bone over its meat, the chunk a lump beside the flat patty.
TEST(MeshLibraryTest, EachCutHasTheShapeThatTellsItApart) {
    const MeshData& skewer = MeshLibrary::Get("skewer");
    // Along the stick, where meat is: the runs of x the pieces' triangles cover, in order.
    std::vector<std::pair<float, float>> spans;
    for (std::size_t sub : {0u, 1u}) {
        std::vector<Vector3> corners = PartOf(skewer, sub);
        for (std::size_t i = 0; i + 2 < corners.size(); i += 3)
            spans.push_back({std::min({corners[i].x, corners[i + 1].x, corners[i + 2].x}),
                             std::max({corners[i].x, corners[i + 1].x, corners[i + 2].x})});
    }
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<float, float>> pieces;
    for (const auto& span : spans) {
        if (pieces.empty() || span.first > pieces.back().second) pieces.push_back(span);
        pieces.back().second = std::max(pieces.back().second, span.second);
    }
    ASSERT_EQ(pieces.size(), 3u) << "the skewer's pieces touch";
    const std::vector<Vector3> stick = PartOf(skewer, 2);
    float stickMin = 1, stickMax = -1;
    for (const Vector3& p : stick) {
        stickMin = std::min(stickMin, p.x);
        stickMax = std::max(stickMax, p.x);
    }
    const float length = stickMax - stickMin;
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i)
        EXPECT_GT(pieces[i + 1].first - pieces[i].second, 0.05f * length) << "gap " << i;
    EXPECT_LT(stickMin, pieces.front().first - 0.03f * length);
    EXPECT_GT(stickMax, pieces.back().second + 0.03f * length);

    const MeshData& tbone = MeshLibrary::Get("tbone");
    EXPECT_GT(Highest(PartOf(tbone, 2)), Highest(PartOf(tbone, 0)) + 0.02f)
        << "the bone is buried in the meat";

    const float patty = Highest(PartOf(MeshLibrary::Get("patty"), 0));
    const float chunk = Highest(PartOf(MeshLibrary::Get("chunk"), 0));
    EXPECT_GT(chunk, patty * 2) << "the chunk is no taller than a patty";
}

TEST(MeshLibraryTest, AnUnknownNameIsDrawnAsABox) {
    // The trailing space is deliberate: names must match exactly, without trimming.
    EXPECT_FALSE(MeshLibrary::Has("steak "));
    EXPECT_EQ(&MeshLibrary::Get("steak "), &MeshLibrary::Get("Cube"));
}

}  // namespace
}  // namespace gf::gl
