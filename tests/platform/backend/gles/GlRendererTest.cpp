#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/backend/egl/OffscreenContext.h"
#include "platform/backend/gles/GlRenderer.h"
#include "platform/draw/DrawList.h"
#include "platform/looks.h"

namespace gf::gl {
namespace {

constexpr int kSize = 64;

// The passes draw a list made by hand: no scene, no looks asked.
class NoLooks final : public Looks {
  public:
    const MeshData& Mesh(const std::string&) const override { return none_; }
    void Sprite(const std::string&, Vector2, Vector2, Color,
                std::vector<SpriteShape>&) const override {}
    const ParticlePreset& Particles(const std::string&) const override { return preset_; }

  private:
    MeshData none_;
    ParticlePreset preset_;
};

class GlRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        if (!context.Create(kSize, kSize, error)) GTEST_SKIP() << "no offscreen GLES 3: " << error;
        ASSERT_TRUE(renderer.Init(GRILLFIELD_SOURCE_DIR "/content", looks, Antialiasing::None));
        // A unit square in the xy plane, in two triangles of one submesh.
        square.vertices = {{{-1, -1, 0}, {0, 0, -1}},
                           {{1, -1, 0}, {0, 0, -1}},
                           {{1, 1, 0}, {0, 0, -1}},
                           {{-1, 1, 0}, {0, 0, -1}}};
        square.indices = {0, 1, 2, 0, 2, 3};
        square.submeshes = {{0, 6}};
        list.world = true;  // the view is the identity: x and y are the framebuffer's -1..1
        list.clear = Color{0, 0, 0, 1};
        list.screenWidth = list.screenHeight = kSize;
    }
    // The colour at pixel (x, y), 0..255 a channel.
    std::vector<int> Pixel(int x, int y) {
        unsigned char rgba[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }
    MeshInstance Flat(Vector3 at, float scale, Color c) {
        MeshInstance in;
        in.model = Matrix4::TRS(at, Quaternion{}, {scale, scale, scale});
        for (int k : {0, 4, 8}) in.normal[k] = 1;
        in.color = c;
        in.unlit = 1;  // the colour as it is, no light
        return in;
    }

    OffscreenContext context;
    NoLooks looks;
    GlRenderer renderer;
    MeshData square;
    DrawList list;
};

// Two objects of one mesh in one call, each in its own place and colour.
TEST_F(GlRendererTest, OneInstancedCallDrawsEveryInstanceInItsOwnPlaceAndColour) {
    list.instances = {Flat({-0.5f, 0, 0}, 0.4f, Color{1, 0, 0, 1}),
                      Flat({0.5f, 0, 0}, 0.4f, Color{0, 1, 0, 1})};
    MeshDraw draw;
    draw.mesh = &square;
    draw.count = 2;
    list.meshes = {draw};
    renderer.Draw(list, kSize, kSize);
    EXPECT_EQ(renderer.drawCalls(), 1);
    EXPECT_EQ(Pixel(kSize / 4, kSize / 2), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(Pixel(kSize * 3 / 4, kSize / 2), (std::vector<int>{0, 255, 0}));
    EXPECT_EQ(Pixel(kSize / 2, kSize / 8), (std::vector<int>{0, 0, 0})) << "between and below";
}

// A batch that starts further into the instance buffer reads its own instances.
TEST_F(GlRendererTest, ALaterBatchReadsItsOwnInstances) {
    list.instances = {Flat({-0.5f, 0, 0}, 0.4f, Color{1, 0, 0, 1}),
                      Flat({0.5f, 0, 0}, 0.4f, Color{0, 0, 1, 1})};
    MeshDraw second;
    second.mesh = &square;
    second.first = 1;
    second.count = 1;
    list.meshes = {second};
    renderer.Draw(list, kSize, kSize);
    EXPECT_EQ(Pixel(kSize / 4, kSize / 2), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(Pixel(kSize * 3 / 4, kSize / 2), (std::vector<int>{0, 0, 255}));
}

// Bent meshes come already in world space, their colour in their vertices.
TEST_F(GlRendererTest, BentTrianglesAreDrawnWhereTheyAre) {
    const Color c{1, 1, 0, 1};
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{1, 1, 0}, Vector3{0, 1, 0}})
        list.bentVertices.push_back({p, {0, 0, -1}, c, 0, 0, 1});
    list.bentIndices = {0, 1, 2, 0, 2, 3};
    MeshDraw bent;
    bent.count = 6;
    list.meshes = {bent};
    renderer.Draw(list, kSize, kSize);
    EXPECT_EQ(renderer.drawCalls(), 1);
    EXPECT_EQ(Pixel(kSize * 3 / 4, kSize * 3 / 4), (std::vector<int>{255, 255, 0}));
    EXPECT_EQ(Pixel(kSize / 4, kSize / 4), (std::vector<int>{0, 0, 0}));
}

// A picture drawn into the icon atlas, then shown by an icon over the whole frame: the mesh (a
// red diamond) fills the middle in its own colour, the corners show the white under them, and
// the edge between them is soft and blends red into white with no darker rim, even through
// the atlas's smaller mip levels (the frame shows the picture at a third of its size). A later
// frame, with nothing new to draw, shows the same picture from the atlas.
TEST_F(GlRendererTest, AnIconIsDrawnIntoTheAtlasOnceAndShownWithClearCornersAndCleanEdges) {
    IconDraw icon;
    icon.slot = kIconSlotsAcross + 1;  // the second slot of the second row
    icon.width = icon.height = 200;
    icon.x = kIconSlotPixels + 28;
    icon.y = kIconSlotPixels + 28;
    MeshInstance diamond = Flat({}, 0.7f, Color{1, 0, 0, 1});
    diamond.model = Matrix4::TRS({}, Quaternion::Euler({0, 0, 45}), {0.7f, 0.7f, 0.7f});
    icon.instances = {diamond};
    MeshDraw draw;
    draw.mesh = &square;
    draw.count = 1;
    icon.meshes = {draw};
    list.world = false;  // no scene behind: only the picture
    list.clear = Color::White();
    list.icons = {icon};
    const float u0 = static_cast<float>(icon.x) / kIconAtlasPixels;
    const float v0 = static_cast<float>(icon.y) / kIconAtlasPixels;
    const float u1 = static_cast<float>(icon.x + icon.width) / kIconAtlasPixels;
    const float v1 = static_cast<float>(icon.y + icon.height) / kIconAtlasPixels;
    const float n = static_cast<float>(kSize);
    auto V = [&](float x, float y, float u, float v) {
        list.uiVertices.push_back({x, y, u, v, 1, 1, 1, 1, 0, 0, 0, 0, 0});
    };
    V(0, 0, u0, v0);
    V(n, 0, u1, v0);
    V(n, n, u1, v1);
    V(0, 0, u0, v0);
    V(n, n, u1, v1);
    V(0, n, u0, v1);
    UiRun run;
    run.kind = UiKind::Icon;
    run.count = 6;
    list.uiRuns = {run};

    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame == 0 ? "drawn" : "kept");
        renderer.Draw(list, kSize, kSize);
        EXPECT_EQ(renderer.drawCalls(), frame == 0 ? 2 : 1) << "the picture's one mesh, once";
        EXPECT_EQ(Pixel(kSize / 2, kSize / 2), (std::vector<int>{255, 0, 0}));
        for (auto [x, y] :
             {std::pair{1, 1}, {kSize - 2, 1}, {1, kSize - 2}, {kSize - 2, kSize - 2}})
            EXPECT_EQ(Pixel(x, y), (std::vector<int>{255, 255, 255})) << x << "," << y;
        int soft = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const std::vector<int> p = Pixel(x, y);
                // Red over white is (255, w, w): any red below full, or green and blue apart,
                // is a darker or tinted fringe.
                ASSERT_GE(p[0], 253) << x << "," << y;
                ASSERT_NEAR(p[1], p[2], 2) << x << "," << y;
                if (p[1] > 20 && p[1] < 235) ++soft;
            }
        EXPECT_GT(soft, kSize) << "the diamond's edge steps from red to white in between";
        list.icons.clear();
    }
}

// A batch is kept on the GPU from frame to frame: what changed shows, and only what changed is
// sent (a colour is a few bytes of the looks table, an unchanged frame sends nothing).
TEST_F(GlRendererTest, AKeptBatchShowsWhatChangedAndSendsOnlyThat) {
    MeshDraw draw;
    draw.mesh = &square;
    draw.count = 2;
    list.meshes = {draw};
    list.instances = {Flat({-0.5f, 0, 0}, 0.4f, Color{1, 0, 0, 1}),
                      Flat({0.5f, 0, 0}, 0.4f, Color{0, 1, 0, 1})};
    renderer.Draw(list, kSize, kSize);
    const std::size_t first = renderer.meshBytesSent();

    list.instances[1].color = Color{0, 0, 1, 1};
    renderer.Draw(list, kSize, kSize);
    EXPECT_EQ(Pixel(kSize * 3 / 4, kSize / 2), (std::vector<int>{0, 0, 255})) << "new colour";
    const std::size_t recoloured = renderer.meshBytesSent();
    EXPECT_GT(recoloured, 0u);
    EXPECT_LT(recoloured, first) << "the looks, not the vertices";

    renderer.Draw(list, kSize, kSize);
    EXPECT_EQ(renderer.meshBytesSent(), 0u) << "nothing changed";

    list.instances[0] = Flat({0, 0.5f, 0}, 0.4f, Color{1, 0, 0, 1});
    renderer.Draw(list, kSize, kSize);
    EXPECT_EQ(Pixel(kSize / 4, kSize / 2), (std::vector<int>{0, 0, 0})) << "moved away";
    EXPECT_EQ(Pixel(kSize / 2, kSize * 3 / 4), (std::vector<int>{255, 0, 0})) << "moved here";
    EXPECT_EQ(Pixel(kSize * 3 / 4, kSize / 2), (std::vector<int>{0, 0, 255})) << "left alone";

    list.instances.pop_back();
    list.meshes[0].count = 1;
    renderer.Draw(list, kSize, kSize);
    EXPECT_EQ(Pixel(kSize * 3 / 4, kSize / 2), (std::vector<int>{0, 0, 0})) << "gone";
}

// A closed mesh loses only the faces turned away from the eye, however it is wound and placed;
// an open one is seen from behind as well.
TEST_F(GlRendererTest, ClosedMeshesShowTheirNearFacesAndOpenOnesBothSides) {
    // A cube: its face towards the eye (z = -0.5, nearer in depth) is submesh 0, red; the other
    // five, green. Culling the wrong way round would show the far face's green.
    MeshData cube;
    const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    std::vector<std::uint32_t> near, rest;
    for (int a = 0; a < 3; ++a)
        for (float side : {-1.0f, 1.0f}) {
            const Vector3 n = axes[a] * side;
            const Vector3 u = axes[(a + 1) % 3] * side, v = axes[(a + 2) % 3];
            const auto base = static_cast<std::uint32_t>(cube.vertices.size());
            for (Vector3 corner : {n - u - v, n + u - v, n + u + v, n - u + v})
                cube.vertices.push_back({corner * 0.5f, n});
            for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
                (a == 2 && side < 0 ? near : rest).push_back(base + k);
        }
    cube.indices = near;
    cube.indices.insert(cube.indices.end(), rest.begin(), rest.end());
    cube.submeshes = {{0, 6}, {6, static_cast<std::uint32_t>(rest.size())}};
    MeshData inward = cube;
    for (std::size_t k = 0; k + 2 < inward.indices.size(); k += 3)
        std::swap(inward.indices[k + 1], inward.indices[k + 2]);
    MeshData behind = square;  // the square wound to face away
    std::swap(behind.indices[1], behind.indices[2]);
    std::swap(behind.indices[4], behind.indices[5]);

    struct Case {
        const char* what;
        const MeshData* mesh;
        Vector3 scale;
        std::vector<int> seen;
    };
    const Case cases[] = {
        {"a cube", &cube, {1, 1, 1}, {255, 0, 0}},
        {"a cube wound inwards", &inward, {1, 1, 1}, {255, 0, 0}},
        {"a mirrored cube", &cube, {-1, 1, 1}, {255, 0, 0}},
        {"an open square from behind", &behind, {1, 1, 1}, {255, 0, 0}},
    };
    for (const Case& c : cases) {
        MeshInstance red = Flat({0, 0, 0}, 0.5f, Color{1, 0, 0, 1});
        red.model = Matrix4::TRS({0, 0, 0}, Quaternion{}, c.scale * 0.5f);
        MeshInstance green = red;
        green.color = Color{0, 1, 0, 1};
        list.instances = {red, green};
        MeshDraw nearFace, others;
        nearFace.mesh = others.mesh = c.mesh;
        nearFace.count = others.count = 1;
        others.submesh = 1;
        others.first = 1;
        list.meshes = {nearFace};
        if (c.mesh->submeshes.size() > 1) list.meshes.push_back(others);
        renderer.Draw(list, kSize, kSize);
        EXPECT_EQ(Pixel(kSize / 2, kSize / 2), c.seen) << c.what;
    }
}

// The glow from below lights what stands just over y = 0 and nothing under it; the key light
// and the sky are off here, so the glow is all there is.
TEST_F(GlRendererTest, TheGlowFromBelowLightsOnlyWhatStandsJustOverTheGround) {
    list.keyLight = list.skyLight = Color{0, 0, 0, 1};
    list.glowLight = Color{1, 0, 0, 1};
    list.glowReach = 0.35f;
    MeshInstance over = Flat({-0.5f, 0.1f, 0}, 0.05f, Color{1, 1, 1, 1});
    MeshInstance under = Flat({0.5f, -0.5f, 0}, 0.05f, Color{1, 1, 1, 1});
    over.unlit = under.unlit = 0;
    list.instances = {over, under};
    MeshDraw draw;
    draw.mesh = &square;
    draw.count = 2;
    list.meshes = {draw};
    renderer.Draw(list, kSize, kSize);
    // The square faces sideways (its normal along z): 0.55 of the glow, 0.71 of the way in.
    const std::vector<int> lit = Pixel(kSize / 4, kSize * 11 / 20);
    EXPECT_NEAR(lit[0], 255 * 0.55 * (1 - 0.1 / 0.35), 12);
    EXPECT_EQ(lit[1], 0);
    EXPECT_EQ(Pixel(kSize * 3 / 4, kSize / 4), (std::vector<int>{0, 0, 0})) << "under the ground";
}

}  // namespace
}  // namespace gf::gl
