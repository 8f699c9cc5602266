#include "look/MeshLibrary.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

#include "look/CutMeshes.h"
#include "look/MeshBuilder.h"
#include "look/SettingMeshes.h"
#include "look/YardDecorationLooks.h"
#include "look/YardMeshes.h"

namespace gf {

namespace {

using Builder = MeshBuilder;

constexpr int kTop = 0, kSide = 1, kFat = 2;

// A rounded outline: radii rx, rz with a few gentle bumps so no two cuts look machined.
std::vector<Vector2> Blob(int segments, float rx, float rz, float bumps, float seed,
                          Vector2 offset = {}) {
    std::vector<Vector2> out;
    for (int i = 0; i < segments; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        // The weights 0.6 and 0.4 add up to 1, so r stays within 1 ± bumps: 0.06 gives 0.94 to
        // 1.06. Whole multiples of a make the outline close without a step.
        float r = 1 + bumps * (std::sin(3 * a + seed) * 0.6f + std::sin(5 * a + 2 * seed) * 0.4f);
        out.push_back({offset.x + std::cos(a) * rx * r, offset.y + std::sin(a) * rz * r});
    }
    return out;
}

std::function<int(std::size_t)> AllSide() {
    return [](std::size_t) { return kSide; };
}

// A square with rounded corners, half-widths hx, hz: p = 2 is an ellipse, larger is squarer.
std::vector<Vector2> RoundedSquare(int segments, float hx, float hz, float p) {
    std::vector<Vector2> out;
    for (int i = 0; i < segments; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        float c = std::cos(a), s = std::sin(a);
        // The exponent 2 / p pushes points out to the corners: at 45 degrees, p = 5 gives 0.87 of
        // the half-width against 0.71 for an ellipse. pow gets the magnitude and copysign restores
        // the sign, as a negative base with a fractional exponent would give NaN.
        out.push_back({hx * std::copysign(std::pow(std::fabs(c), 2 / p), c),
                       hz * std::copysign(std::pow(std::fabs(s), 2 / p), s)});
    }
    return out;
}

MeshData Steak(bool withBone) {
    Builder b(withBone ? "tbone" : "steak", 3);
    const int n = 28;
    auto profile = Blob(n, 0.42f, 0.3f, 0.06f, withBone ? 2.0f : 0.7f);
    // A rim of fat along the far side.
    auto fatEdge = [](std::size_t i) { return i >= 5 && i <= 11; };
    for (std::size_t i = 5; i <= 12; ++i) profile[i] = profile[i] * 1.06f;
    // The T-bone lies flatter, so its bone stands proud of the meat.
    b.Extrude(profile, 0.0f, withBone ? 0.1f : 0.12f, withBone ? 0.01f : 0.025f, kTop,
              [&](std::size_t i) { return fatEdge(i) ? kFat : kSide; });
    if (withBone) {
        // The T: its stem across the cut between the strip and the fillet, its bar along the
        // near edge, white over the meat.
        b.Box(kFat, kFat, {0.08f, 0.13f, -0.01f}, {0.08f, 0.07f, 0.5f});
        b.Box(kFat, kFat, {0.08f, 0.13f, -0.27f}, {0.4f, 0.07f, 0.08f});
        b.Box(kFat, kFat, {0.08f, 0.13f, 0.25f}, {0.14f, 0.07f, 0.08f});
    }
    return b.Finish();
}

MeshData Ribs() {
    Builder b("ribs", 3);
    std::vector<Vector2> slab;
    // A rounded rectangle 0.8 × 0.5.
    const float hx = 0.36f, hz = 0.22f, r = 0.06f;
    const Vector2 corners[4] = {{hx, hz}, {-hx, hz}, {-hx, -hz}, {hx, -hz}};
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k <= 4; ++k) {
            float a = kPi * 0.5f * (static_cast<float>(c) + static_cast<float>(k) / 4.0f);
            // Each corner's arc is centred r inside it, so the outline reaches exactly hx and hz,
            // 0.72 by 0.44 in all. Corner c covers the quarter turn from c × 90 degrees, which
            // keeps the 20 points in order.
            slab.push_back({corners[c].x + (c == 0 || c == 3 ? -r : r) + std::cos(a) * r,
                            corners[c].y + (c < 2 ? -r : r) + std::sin(a) * r});
        }
    b.Extrude(slab, 0.0f, 0.11f, 0.02f, kTop, AllSide());
    for (int i = 0; i < 5; ++i) {
        float x = -0.28f + 0.14f * static_cast<float>(i);
        b.Box(kFat, kFat, {x, 0.1f, 0.04f}, {0.045f, 0.04f, 0.58f});
    }
    return b.Finish();
}

MeshData Sausage() {
    Builder b("sausage", 3);
    const int rings = 18, around = 16;
    const float length = 0.82f, radius = 0.13f;
    std::vector<std::vector<std::uint32_t>> grid;
    for (int i = 0; i <= rings; ++i) {
        float s = -length * 0.5f + length * static_cast<float>(i) / rings;
        // end is positive only in the last 0.13 at either tip, where r follows a quarter circle.
        // At s = 0.41 end is 0.13 and the root gives 0; the floor of 0.01 below keeps the last
        // ring from collapsing into a single point.
        float end = std::fabs(s) - (length * 0.5f - radius);
        float r = end > 0 ? radius * std::sqrt(std::max(0.0f, 1 - (end / radius) * (end / radius)))
                          : radius;
        r = std::max(r, 0.01f);
        float bend = 0.06f * std::cos(s / length * kPi);  // a slight curve, as sausages have
        std::vector<std::uint32_t> ring;
        for (int k = 0; k < around; ++k) {
            float a = 2 * kPi * static_cast<float>(k) / around;
            Vector3 n{end > 0 ? (s > 0 ? 1.0f : -1.0f) * end / radius : 0, std::sin(a),
                      std::cos(a)};
            ring.push_back(b.Vertex({s, radius + r * std::sin(a), bend + r * std::cos(a)}, n));
        }
        grid.push_back(ring);
    }
    for (int i = 0; i < rings; ++i)
        for (int k = 0; k < around; ++k) {
            int k2 = (k + 1) % around;
            float a = 2 * kPi * (static_cast<float>(k) + 0.5f) / around;
            // Judged at the middle of each strip: of the 16 strips, the six lowest fall to the
            // side material and ten to the top.
            int sub = std::sin(a) > -0.3f ? kTop : kSide;
            auto ii = static_cast<std::size_t>(i), kk = static_cast<std::size_t>(k),
                 kk2 = static_cast<std::size_t>(k2);
            b.Triangle(sub, grid[ii][kk], grid[ii + 1][kk], grid[ii + 1][kk2]);
            b.Triangle(sub, grid[ii][kk], grid[ii + 1][kk2], grid[ii][kk2]);
        }
    return b.Finish();
}

MeshData Patty() {
    Builder b("patty", 3);
    // A round, flat burger: low, with a gentle dome. A field may hold hundreds of them, so it
    // keeps to one slab.
    b.Extrude(Blob(30, 0.4f, 0.4f, 0.01f, 1.3f), 0.0f, 0.08f, 0.025f, kTop, AllSide());
    return b.Finish();
}

MeshData Skewer() {
    Builder b("skewer", 3);
    // The body is three cells long and one deep, and the mesh is stretched to it: drawn here a
    // third as long in x as it will look. Three pieces well apart on a stick that shows between
    // them and past both ends, its point to the right.
    const float stickY = 0.1f, half = 0.46f;
    b.Box(kFat, kFat, {-0.02f, stickY, 0}, {2 * half - 0.04f, 0.035f, 0.035f});
    // Its point: four faces from the stick's end to the tip.
    const float tip = half - 0.04f, r = 0.0175f;
    const Vector3 apex{half, stickY, 0};
    const Vector3 corners[4] = {
        {tip, stickY + r, -r}, {tip, stickY + r, r}, {tip, stickY - r, r}, {tip, stickY - r, -r}};
    for (int k = 0; k < 4; ++k) {
        const Vector3 a = corners[k], c = corners[(k + 1) % 4];
        const Vector3 n = Cross(c - a, apex - a);
        b.Triangle(kFat, b.Vertex(a, n), b.Vertex(c, n), b.Vertex(apex, n));
    }
    for (int i = 0; i < 3; ++i) {
        float x = -0.3f + 0.3f * static_cast<float>(i);
        std::vector<Vector2> piece;
        const float turn = 0.3f * static_cast<float>(i - 1);  // each piece a little askew
        for (Vector2 p : RoundedSquare(16, 0.105f, 0.13f, 3.0f))
            piece.push_back({x + p.x * std::cos(turn), p.y + p.x * std::sin(turn) * 0.4f});
        b.Extrude(piece, 0.01f, 0.2f, 0.02f, kTop, AllSide());
    }
    return b.Finish();
}

MeshData Chunk() {
    Builder b("chunk", 3);
    // A thick, faceted lump of meat with a seam of fat through it: taller and rougher than
    // any patty.
    auto lean = Blob(7, 0.3f, 0.27f, 0.1f, 4.0f);
    auto fat = lean;
    for (Vector2& p : fat) p = p * 1.04f;
    b.Extrude(lean, 0.0f, 0.1f, 0.0f, kSide, AllSide(), false);
    b.Extrude(
        fat, 0.1f, 0.13f, 0.0f, kFat, [](std::size_t) { return kFat; }, false);
    b.Extrude(lean, 0.13f, 0.22f, 0.05f, kTop, AllSide(), false);
    return b.Finish();
}

MeshData MeatCube() {
    Builder b("cube", 3);
    // A thick square cut, low enough to show what grows behind it: lean on a thin layer of
    // fat, its top slightly domed.
    b.Extrude(RoundedSquare(24, 0.3f, 0.27f, 5.0f), 0.0f, 0.04f, 0.0f, kFat,
              [](std::size_t) { return kFat; });
    // The lean is 0.01 narrower, leaving the fat as a thin lip, and covers the fat's flat top.
    b.Extrude(RoundedSquare(24, 0.29f, 0.26f, 5.0f), 0.04f, 0.15f, 0.03f, kTop, AllSide());
    return b.Finish();
}

// The slow cuts: big, thick joints that sit on the grill for hours.
MeshData Brisket() {
    Builder b("brisket", 3);
    // A long slab under a cap of fat.
    b.Extrude(RoundedSquare(28, 0.44f, 0.26f, 3.0f), 0.0f, 0.14f, 0.03f, kTop, AllSide());
    b.Box(kFat, kFat, {0, 0.15f, -0.12f}, {0.8f, 0.03f, 0.14f});
    return b.Finish();
}

MeshData Ham() {
    Builder b("ham", 3);
    // A domed round with the bone standing out of one side.
    b.Extrude(Blob(30, 0.36f, 0.34f, 0.04f, 2.6f), 0.0f, 0.1f, 0.0f, kSide, AllSide());
    b.Extrude(Blob(30, 0.33f, 0.31f, 0.04f, 2.6f), 0.1f, 0.22f, 0.06f, kTop, AllSide());
    b.Box(kFat, kFat, {0.38f, 0.12f, 0}, {0.14f, 0.06f, 0.06f});
    return b.Finish();
}

MeshData Roast() {
    Builder b("roast", 3);
    // A rolled joint tied with string.
    b.Extrude(RoundedSquare(24, 0.34f, 0.3f, 2.4f), 0.0f, 0.22f, 0.07f, kTop, AllSide());
    for (int i = 0; i < 3; ++i)
        b.Box(kFat, kFat, {-0.18f + 0.18f * static_cast<float>(i), 0.23f, 0},
              {0.03f, 0.02f, 0.62f});
    return b.Finish();
}

MeshData Hog() {
    Builder b("hog", 3);
    // The whole animal on the spit: the body, the head and the spit through both.
    b.Extrude(Blob(32, 0.38f, 0.3f, 0.03f, 0.4f), 0.0f, 0.18f, 0.08f, kTop, AllSide());
    b.Box(kTop, kSide, {0.38f, 0.1f, 0}, {0.14f, 0.14f, 0.18f});
    b.Box(kFat, kFat, {0, 0.1f, 0}, {0.98f, 0.025f, 0.025f});
    return b.Finish();
}

MeshData Cell() {
    Builder b("Cell", 3);
    constexpr int kFrame = 0, kWall = 1, kSurface = 2;
    const float outer = 0.5f, inner = 0.42f, rim = 0.04f, depth = 0.16f;
    // The walls only show where the cell is seen without the field around it; open at the top
    // and the bottom, so the coals below glow up between the bars.
    b.Box(-1, kWall, {0, -depth * 0.5f, 0}, {2 * outer, depth, 2 * outer}, -1);
    // The frame: four bars round the surface.
    b.Box(kFrame, kFrame, {0, rim * 0.5f, (outer + inner) * 0.5f}, {2 * outer, rim, outer - inner});
    b.Box(kFrame, kFrame, {0, rim * 0.5f, -(outer + inner) * 0.5f},
          {2 * outer, rim, outer - inner});
    b.Box(kFrame, kFrame, {(outer + inner) * 0.5f, rim * 0.5f, 0}, {outer - inner, rim, 2 * inner});
    b.Box(kFrame, kFrame, {-(outer + inner) * 0.5f, rim * 0.5f, 0},
          {outer - inner, rim, 2 * inner});
    // The grate: bars running away from the camera with the coals showing between them. They
    // stand where the striped surface draws its light stripes (x * 9 in the upper half of a
    // whole number), so each bar is one stripe and the gaps are real.
    constexpr float kStripes = 9.0f;
    for (int k = -4; k <= 3; ++k) {
        float from = std::max((static_cast<float>(k) + 0.5f) / kStripes, -inner);
        float to = std::min((static_cast<float>(k) + 1.0f) / kStripes, inner);
        if (to - from < 0.01f) continue;
        // Only the top: the camera looks down too steeply to see a bar's sides, and a big
        // field has thousands of cells.
        const float h = 0.03f;
        b.Quad(kSurface, {from, h, -inner}, {from, h, inner}, {to, h, inner}, {to, h, -inner});
    }
    return b.Finish();
}

MeshData Ground() {
    Builder b("Ground", 1);
    b.Quad(0, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f});
    return b.Finish();
}

MeshData PlainBox(std::string name) {
    Builder b(std::move(name), 1);
    // Centred on the origin, so unlike the cuts it reaches from y -0.5 to 0.5.
    b.Box(0, 0, {0, 0, 0}, {1, 1, 1});
    return b.Finish();
}

const std::map<std::string, MeshData>& Library() {
    static const std::map<std::string, MeshData> meshes = [] {
        std::map<std::string, MeshData> m;
        for (MeshData d :
             {Steak(false), Steak(true), Ribs(), Sausage(), Patty(), Skewer(), Chunk(), MeatCube(),
              Brisket(), Ham(), Roast(), Hog(), Cell(), Ground(), PlainBox("Cube")})
            m.emplace(d.name, std::move(d));
        for (MeshData d : SettingMeshes()) m.emplace(d.name, std::move(d));
        for (MeshData d : YardMeshes()) m.emplace(d.name, std::move(d));
        for (const YardDecorationLook& look : kYardDecorationLooks)
            if (!m.count(look.mesh))
                throw std::logic_error(std::string("no mesh is built for the decoration ") +
                                       look.name);
        for (const CutMesh& cut : kCutMeshes)
            if (!m.count(cut.name))
                throw std::logic_error(std::string("no mesh is built for the cut ") + cut.name);
        return m;
    }();
    return meshes;
}

}  // namespace

const MeshData& MeshLibrary::Get(const std::string& name) {
    const auto& lib = Library();
    auto it = lib.find(name);
    // "Cube" is this fallback box and "cube" the meat cut, so case matters here. Library must keep
    // "Cube", or at throws for unknown names.
    return it != lib.end() ? it->second : lib.at("Cube");
}

bool MeshLibrary::Has(const std::string& name) {
    return Library().count(name) != 0;
}

// Names come out in the map's order: sorted, capitals before lower case.
std::vector<std::string> MeshLibrary::Names() {
    std::vector<std::string> out;
    for (const auto& [name, mesh] : Library()) out.push_back(name);
    return out;
}

}  // namespace gf
