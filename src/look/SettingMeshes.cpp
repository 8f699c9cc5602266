#include "look/SettingMeshes.h"

#include <cmath>
#include <cstdint>

#include "look/MeshBuilder.h"

namespace gf {

namespace {

// The same scatter on every machine and every run: a small generator of our own.
class Scatter {
  public:
    explicit Scatter(std::uint32_t seed) : state_(seed) {}
    float Next() {  // 0..1
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
    }
    float Between(float a, float b) { return a + (b - a) * Next(); }

  private:
    std::uint32_t state_;
};

// The coal bed under a plot's grates, one unit square the plot's size stretches: lumps of
// charcoal, near half of them glowing in one of two embers' colours that flicker apart. A lump
// is a low five-sided cone, its top alone: between the bars nothing more of it shows, and a
// field holds thousands of them.
MeshData Coals() {
    MeshBuilder b("Coals", 3);
    constexpr int kEmbersA = 0, kEmbersB = 1, kCharcoal = 2;
    b.Quad(kCharcoal, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f});
    Scatter r(11);
    constexpr int kAcross = 10;
    for (int i = 0; i < kAcross; ++i)
        for (int j = 0; j < kAcross; ++j) {
            float x = (static_cast<float>(i) + r.Between(0.2f, 0.8f)) / kAcross - 0.5f;
            float z = (static_cast<float>(j) + r.Between(0.2f, 0.8f)) / kAcross - 0.5f;
            float size = r.Between(0.35f, 0.6f) / kAcross;
            float pick = r.Next();
            int sub = pick < 0.22f ? kEmbersA : pick < 0.44f ? kEmbersB : kCharcoal;
            auto top = b.Vertex({x, r.Between(0.02f, 0.05f), z}, {0, 1, 0});
            std::uint32_t ring[5];
            for (int k = 0; k < 5; ++k) {
                float a = 2 * kPi * (static_cast<float>(k) + r.Between(-0.2f, 0.2f)) / 5;
                Vector3 out{std::cos(a), 0, std::sin(a) * 0.9f};
                ring[k] = b.Vertex({x + out.x * size, 0.002f, z + out.z * size},
                                   Vector3{0, 1, 0} + out * 0.8f);
            }
            for (int k = 0; k < 5; ++k) b.Triangle(sub, top, ring[k], ring[(k + 1) % 5]);
        }
    return b.Finish();
}

// A soft shadow: three discs, each smaller and a little higher, so a translucent dark colour
// stacks darker towards the middle.
MeshData Shadow() {
    MeshBuilder b("Shadow", 1);
    constexpr int kSegments = 12;
    for (int layer = 0; layer < 3; ++layer) {
        float radius = 0.5f - 0.09f * static_cast<float>(layer);
        float y = 0.002f * static_cast<float>(layer);
        auto centre = b.Vertex({0, y, 0}, {0, 1, 0});
        std::vector<std::uint32_t> ring;
        for (int k = 0; k < kSegments; ++k) {
            float a = 2 * kPi * static_cast<float>(k) / kSegments;
            ring.push_back(b.Vertex({std::cos(a) * radius, y, std::sin(a) * radius}, {0, 1, 0}));
        }
        for (std::size_t k = 0; k < ring.size(); ++k)
            b.Triangle(0, centre, ring[(k + 1) % ring.size()], ring[k]);
    }
    return b.Finish();
}

// A block of brickwork, a unit cube the builder stretches into a wall: five courses of brick
// over a mortar core set a little back, so the courses read as lines from afar.
MeshData Bricks() {
    MeshBuilder b("Bricks", 2);
    constexpr int kBrick = 0, kMortar = 1;
    constexpr int kCourses = 5;
    const float course = 1.0f / kCourses, joint = 0.025f;
    for (int i = 0; i < kCourses; ++i) {
        float y = -0.5f + (static_cast<float>(i) + 0.5f) * course;
        b.Box(kBrick, kBrick, {0, y, 0}, {1, course - joint, 1});
    }
    b.Box(kMortar, kMortar, {0, 0, 0}, {0.985f, 1, 0.985f});
    return b.Finish();
}

// A garden table, long side along x, laid for the cook: two plates, a red and a yellow bottle.
MeshData Table() {
    MeshBuilder b("Table", 5);
    constexpr int kTop = 0, kLegs = 1, kPlates = 2, kSauce = 3, kMustard = 4;
    const float height = 1.0f, hx = 1.2f, hz = 0.6f;
    // Planks with a hair of space between them.
    for (int i = 0; i < 4; ++i) {
        float z = -hz + (static_cast<float>(i) + 0.5f) * (2 * hz / 4);
        b.Box(kTop, kTop, {0, height - 0.05f, z}, {2 * hx, 0.1f, 2 * hz / 4 - 0.03f});
    }
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            b.Box(kLegs, kLegs, {sx * (hx - 0.15f), (height - 0.1f) * 0.5f, sz * (hz - 0.12f)},
                  {0.12f, height - 0.1f, 0.12f});
    for (float x : {-0.65f, 0.15f}) {
        b.Cylinder(kPlates, x, 0.05f, 0.32f, height, height + 0.03f, 20);
        b.Cylinder(kPlates, x, 0.05f, 0.36f, height + 0.03f, height + 0.05f, 20);
    }
    b.Cylinder(kSauce, 0.75f, -0.2f, 0.1f, height, height + 0.36f, 10);
    b.Cylinder(kSauce, 0.75f, -0.2f, 0.04f, height + 0.36f, height + 0.46f, 8);
    b.Cylinder(kMustard, 0.95f, 0.12f, 0.09f, height, height + 0.32f, 10);
    b.Cylinder(kMustard, 0.95f, 0.12f, 0.035f, height + 0.32f, height + 0.42f, 8);
    return b.Finish();
}

// A picket fence along x, 24 cells long: posts and two rails, pickets with a point.
MeshData Fence() {
    MeshBuilder b("Fence", 2);
    constexpr int kPickets = 0, kRails = 1;
    const float half = 12.0f, height = 1.1f;
    for (float x = -half; x <= half + 0.01f; x += 2.0f)
        b.Box(kRails, kRails, {x, height * 0.5f, 0.08f}, {0.16f, height + 0.1f, 0.16f});
    for (float y : {0.3f, 0.8f}) b.Box(kRails, kRails, {0, y, 0.1f}, {2 * half, 0.1f, 0.06f});
    for (float x = -half + 0.2f; x < half; x += 0.34f) {
        b.Box(kPickets, kPickets, {x, height * 0.5f - 0.1f, 0}, {0.22f, height - 0.2f, 0.05f});
        // The point: a wedge made of two slanted quads.
        const float y = height - 0.2f, w = 0.11f, d = 0.025f;
        b.Quad(kPickets, {x - w, y, -d}, {x, y + 0.16f, -d}, {x, y + 0.16f, d}, {x - w, y, d});
        b.Quad(kPickets, {x, y + 0.16f, -d}, {x + w, y, -d}, {x + w, y, d}, {x, y + 0.16f, d});
        b.Quad(kPickets, {x - w, y, -d}, {x + w, y, -d}, {x, y + 0.16f, -d}, {x, y + 0.16f, -d});
    }
    return b.Finish();
}

// Grass tufts and a few flowers scattered round the grill: a 30-cell square with the middle
// left bare, where the first farm's grill stands, thicker in the strip just round it, which a
// turned phone shows at the grill's sides.
MeshData Tufts() {
    MeshBuilder b("Tufts", 2);
    constexpr int kGrass = 0, kFlowers = 1;
    Scatter r(5);
    int placed = 0;
    while (placed < 220) {
        const float reach = placed < 60 ? 9.0f : 15.0f;
        float x = r.Between(-reach, reach), z = r.Between(-reach, reach);
        if (std::fabs(x) < 4.4f && std::fabs(z) < 4.4f) continue;
        ++placed;
        for (int blade = 0; blade < 4; ++blade) {
            float a = r.Between(0, 2 * kPi), lean = r.Between(0.05f, 0.2f);
            float h = r.Between(0.4f, 0.8f);
            Vector3 side{std::cos(a) * 0.1f, 0, std::sin(a) * 0.1f};
            Vector3 base{x, 0, z}, tip{x - side.z * lean * 8, h, z + side.x * lean * 8};
            auto n = Vector3{side.z, 0.4f, -side.x}.Normalized();
            auto i0 = b.Vertex(base - side, n), i1 = b.Vertex(base + side, n),
                 i2 = b.Vertex(tip, n);
            b.Triangle(kGrass, i0, i1, i2);
        }
        if (r.Next() < 0.3f) b.Cylinder(kFlowers, x + 0.1f, z, 0.12f, 0.45f, 0.5f, 6);
    }
    return b.Finish();
}

// A barrel standing on end: staves and two hoops.
MeshData Barrel() {
    MeshBuilder b("Barrel", 2);
    constexpr int kStaves = 0, kHoops = 1;
    const int around = 14;
    const float height = 1.1f;
    std::vector<std::vector<std::uint32_t>> rings;
    for (int i = 0; i <= 6; ++i) {
        float t = static_cast<float>(i) / 6;
        float y = t * height, radius = 0.42f + 0.06f * std::sin(t * kPi);
        std::vector<std::uint32_t> ring;
        for (int k = 0; k < around; ++k) {
            float a = 2 * kPi * static_cast<float>(k) / around;
            ring.push_back(b.Vertex({std::cos(a) * radius, y, std::sin(a) * radius},
                                    {std::cos(a), 0.3f * std::cos(t * kPi), std::sin(a)}));
        }
        rings.push_back(ring);
    }
    for (std::size_t i = 0; i + 1 < rings.size(); ++i)
        for (std::size_t k = 0; k < static_cast<std::size_t>(around); ++k) {
            std::size_t k2 = (k + 1) % static_cast<std::size_t>(around);
            int sub = i == 1 || i == 4 ? kHoops : kStaves;
            b.Triangle(sub, rings[i][k], rings[i + 1][k], rings[i + 1][k2]);
            b.Triangle(sub, rings[i][k], rings[i + 1][k2], rings[i][k2]);
        }
    b.Cylinder(kStaves, 0, 0, 0.41f, height - 0.02f, height, around);
    return b.Finish();
}

// A log lying along x: bark round it, the cut wood at its ends.
void Log(MeshBuilder& b, Vector3 centre, float length, float radius, int bark, int cut) {
    const int around = 8;
    std::vector<std::uint32_t> ends[2];
    for (int e = 0; e < 2; ++e) {
        float x = centre.x + (e == 0 ? -0.5f : 0.5f) * length;
        auto hub = b.Vertex({x, centre.y, centre.z}, {e == 0 ? -1.0f : 1.0f, 0, 0});
        std::vector<std::uint32_t> face;
        for (int k = 0; k < around; ++k) {
            float a = 2 * kPi * static_cast<float>(k) / around;
            Vector3 p{x, centre.y + std::sin(a) * radius, centre.z + std::cos(a) * radius};
            face.push_back(b.Vertex(p, {e == 0 ? -1.0f : 1.0f, 0, 0}));
            ends[e].push_back(b.Vertex(p, {0, std::sin(a), std::cos(a)}));
        }
        for (std::size_t k = 0; k < face.size(); ++k)
            b.Triangle(cut, hub, face[k], face[(k + 1) % face.size()]);
    }
    for (std::size_t k = 0; k < ends[0].size(); ++k) {
        std::size_t k2 = (k + 1) % ends[0].size();
        b.Triangle(bark, ends[0][k], ends[1][k], ends[1][k2]);
        b.Triangle(bark, ends[0][k], ends[1][k2], ends[0][k2]);
    }
}

// Firewood stacked by the grill: three logs below, two on them, one on top.
MeshData Logs() {
    MeshBuilder b("Logs", 2);
    constexpr int kBark = 0, kCut = 1;
    const float r = 0.2f;
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 3 - row; ++i) {
            float z = (static_cast<float>(i) - static_cast<float>(2 - row) * 0.5f) * 2 * r;
            float y = r + static_cast<float>(row) * r * 1.7f;
            Log(b, {static_cast<float>(i % 2) * 0.08f, y, z}, 1.4f, r * 0.95f, kBark, kCut);
        }
    return b.Finish();
}

}  // namespace

std::vector<MeshData> SettingMeshes() {
    std::vector<MeshData> out;
    for (MeshData d : {Coals(), Shadow(), Bricks(), Table(), Fence(), Tufts(), Barrel(), Logs()})
        out.push_back(std::move(d));
    return out;
}

}  // namespace gf
