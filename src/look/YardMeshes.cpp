#include "look/YardMeshes.h"

#include <cmath>

#include "look/MeshBuilder.h"

namespace gf {

namespace {

// A triangle lit on the side its corners go round anticlockwise; `both` lights the other too
// (a pennant is seen from either side).
void Face(MeshBuilder& b, int sub, Vector3 p, Vector3 q, Vector3 r, bool both = false) {
    const Vector3 n = Cross(q - p, r - p).Normalized();
    b.Triangle(sub, b.Vertex(p, n), b.Vertex(q, n), b.Vertex(r, n));
    if (both) b.Triangle(sub, b.Vertex(p, -n), b.Vertex(r, -n), b.Vertex(q, -n));
}

// The height of a line hung between two tops `half` either side of x = 0, at x.
float Sag(float x, float half, float top, float sag) {
    const float t = x / half;
    return top - sag * (1 - t * t);
}

// Two poles with a sagging wire between them and warm bulbs hanging under it.
MeshData StringLights() {
    MeshBuilder b("StringLights", 3);
    constexpr int kPoles = 0, kWire = 1, kBulbs = 2;
    const float half = 3.6f, top = 2.6f, sag = 0.5f;
    for (float x : {-half, half}) b.Cylinder(kPoles, x, 0, 0.07f, 0, top + 0.1f, 6);
    constexpr int kSpans = 14;
    for (int i = 0; i < kSpans; ++i) {
        const float x0 = -half + 2 * half * static_cast<float>(i) / kSpans;
        const float x1 = -half + 2 * half * static_cast<float>(i + 1) / kSpans;
        const float y0 = Sag(x0, half, top, sag), y1 = Sag(x1, half, top, sag);
        b.Box(kWire, kWire, {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f, 0},
              {x1 - x0, 0.03f + std::fabs(y1 - y0), 0.03f});
        if (i > 0) b.Box(kBulbs, kBulbs, {x0, y0 - 0.1f, 0}, {0.13f, 0.17f, 0.13f});
    }
    return b.Finish();
}

// A red and white parasol on a black pole.
MeshData Parasol() {
    MeshBuilder b("Parasol", 3);
    constexpr int kRed = 0, kWhite = 1, kPole = 2;
    const float height = 2.3f, rim = 1.85f, radius = 1.4f;
    b.Cylinder(kPole, 0, 0, 0.05f, 0, height + 0.15f, 6);
    b.Cylinder(kPole, 0, 0, 0.3f, 0, 0.08f, 8);  // the foot
    constexpr int kPanels = 12;
    const Vector3 apex{0, height, 0};
    for (int i = 0; i < kPanels; ++i) {
        const float a0 = 2 * kPi * static_cast<float>(i) / kPanels;
        const float a1 = 2 * kPi * static_cast<float>(i + 1) / kPanels;
        const Vector3 p{std::cos(a0) * radius, rim, std::sin(a0) * radius};
        const Vector3 q{std::cos(a1) * radius, rim, std::sin(a1) * radius};
        Face(b, i % 2 ? kWhite : kRed, apex, q, p, true);
    }
    return b.Finish();
}

// A line of pennants in three colours between two posts.
MeshData Bunting() {
    MeshBuilder b("Bunting", 4);
    constexpr int kPosts = 0;
    const float half = 3.2f, top = 2.2f, sag = 0.35f;
    for (float x : {-half, half}) b.Cylinder(kPosts, x, 0, 0.06f, 0, top + 0.1f, 6);
    constexpr int kFlags = 11;
    const float step = 2 * half / (kFlags + 1);
    for (int i = 0; i < kFlags; ++i) {
        const float x = -half + step * static_cast<float>(i + 1);
        const float y = Sag(x, half, top, sag);
        Face(b, 1 + i % 3, {x - step * 0.4f, y, 0}, {x + step * 0.4f, y, 0}, {x, y - 0.42f, 0},
             true);
    }
    for (int i = 0; i < kFlags + 1; ++i) {
        const float x0 = -half + step * static_cast<float>(i), x1 = x0 + step;
        const float y0 = Sag(x0, half, top, sag), y1 = Sag(x1, half, top, sag);
        b.Box(kPosts, kPosts, {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f, 0},
              {step, 0.025f + std::fabs(y1 - y0), 0.025f});
    }
    return b.Finish();
}

// An offset smoker: the long cooking chamber on legs, the firebox at its side with its door
// glowing, the chimney at the other end and a shelf under it all.
MeshData Smoker() {
    MeshBuilder b("Smoker", 4);
    constexpr int kBody = 0, kIron = 1, kEmbers = 2, kShelf = 3;
    b.Box(kBody, kBody, {0, 1.05f, 0}, {1.6f, 0.6f, 0.7f});
    b.Box(kBody, kBody, {1.1f, 0.85f, 0}, {0.6f, 0.55f, 0.6f});
    b.Box(kEmbers, kEmbers, {1.1f, 0.82f, -0.31f}, {0.36f, 0.3f, 0.04f});
    b.Cylinder(kIron, -0.65f, 0, 0.09f, 1.3f, 2.2f, 8);
    for (float x : {-0.7f, 0.7f})
        for (float z : {-0.28f, 0.28f}) b.Box(kIron, kIron, {x, 0.38f, z}, {0.08f, 0.76f, 0.08f});
    b.Box(kShelf, kShelf, {0, 0.3f, 0}, {1.5f, 0.05f, 0.6f});
    return b.Finish();
}

// A gold cup on a wooden plinth.
MeshData Trophy() {
    MeshBuilder b("Trophy", 4);
    constexpr int kGold = 0, kPlinth = 1;
    b.Box(kPlinth, kPlinth, {0, 0.15f, 0}, {0.5f, 0.3f, 0.5f});
    b.Cylinder(kGold, 0, 0, 0.06f, 0.3f, 0.6f, 8);
    b.Cylinder(kGold, 0, 0, 0.16f, 0.3f, 0.34f, 10);
    b.Cylinder(kGold, 0, 0, 0.22f, 0.6f, 0.95f, 12);
    for (float x : {-0.27f, 0.27f}) b.Box(kGold, kGold, {x, 0.8f, 0}, {0.08f, 0.22f, 0.05f});
    return b.Finish();
}

}  // namespace

std::vector<MeshData> YardMeshes() {
    std::vector<MeshData> out;
    for (MeshData d : {StringLights(), Parasol(), Bunting(), Smoker(), Trophy()})
        out.push_back(std::move(d));
    return out;
}

}  // namespace gf
