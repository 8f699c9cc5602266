#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <string>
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

}  // namespace
}  // namespace gf::gl
