/*
 * Builds draw lists from a small UI scene, draws them with the real GL renderer into an offscreen
 * context, and judges the pixels read back. The fixture opens the context first, then the
 * renderer, then the font, and each test adds pieces to one shared scene before building it. One
 * test draws the same scene batched and unbatched and compares the two frames. The other places
 * hand-made particles beneath a UI panel and samples the centre pixel.
 */
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "look/GameLooks.h"
#include "platform/backend/egl/OffscreenContext.h"
#include "platform/backend/gles/GlRenderer.h"
#include "platform/draw/DrawList.h"
#include "platform/draw/DrawListBuilder.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "support/TestCanvas.h"

namespace gf::gl {
namespace {

constexpr int kWidth = 240, kHeight = 200;

class UiPassTest : public ::testing::Test {
  protected:
    // The context has to exist before the renderer's Init, which needs GL to talk to. Where none
    // can be opened, the skip leaves SetUp at once and the test body does not run.
    void SetUp() override {
        std::string error;
        if (!context.Create(kWidth, kHeight, error))
            GTEST_SKIP() << "no offscreen GLES 3: " << error;
        Screen::SetSize(kWidth, kHeight);
        ASSERT_TRUE(renderer.Init(GRILLFIELD_SOURCE_DIR "/content", GameLooks::Instance(),
                                  Antialiasing::None));
        ASSERT_TRUE(builder.LoadFont(GRILLFIELD_SOURCE_DIR "/content/fonts/DejaVuSans-Bold.ttf"));
        canvas = ui.root();
    }
    void Picture(Transform* parent, Vector2 at, Vector2 size, const char* sprite, Color c) {
        ui.Picture(parent, at, size, c, sprite);
    }
    void Label(Transform* parent, Vector2 at, Vector2 size, const char* text) {
        ui.Label(parent, at, size, Color{1, 1, 0.8f, 0.9f}, text)->outline = Color{0, 0, 0, 0.6f};
    }
    // The frame of `list`, every pixel's colour.
    std::vector<unsigned char> Drawn(const DrawList& list) {
        // Rows come back bottom first, four bytes a pixel: 240 * 200 * 4 = 192000 bytes. A row is
        // 960 bytes, a multiple of GL's default pack alignment of 4, so no padding creeps in.
        renderer.Draw(list, kWidth, kHeight);
        std::vector<unsigned char> pixels(static_cast<std::size_t>(kWidth * kHeight * 4));
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // Members are destroyed in reverse order, so the context outlives the renderer that uses it.
    // The scene likewise stands before the canvas built on it.
    OffscreenContext context;
    GlRenderer renderer;
    DrawListBuilder builder{GameLooks::Instance()};
    Scene scene;
    test::TestCanvas ui{scene};
    Transform* canvas = nullptr;
};

// Gathered into a few runs, the UI looks exactly as drawn piece by piece: cards stacked on a
// panel, see-through layers, stars, slashed icons, outlined labels and a mask over some.
TEST_F(UiPassTest, BatchedRunsDrawTheSamePixelsAsPieceByPiece) {
    Picture(canvas, {4, 4}, {232, 192}, "Panel", Color{0.2f, 0.3f, 0.25f, 0.85f});
    GameObject* strip = ui.Box(canvas, {10, 10}, {160, 110});
    strip->AddComponent<RectMask>();
    for (int i = 0; i < 3; ++i) {
        // The cards start at x = -20, 50 and 120 and are 64 wide in a mask 160 wide, so the first
        // is cut on its left, the third on its right, and the middle one stays whole.
        const float x = -20 + 70.0f * static_cast<float>(i);
        Picture(&strip->transform(), {x, 6}, {64, 96}, i ? "EntryUnlocked" : "EntryLocked",
                Color::White());
        Picture(&strip->transform(), {x + 8, 40}, {48, 48}, "CropTBone", Color::White());
        Label(&strip->transform(), {x, 8}, {64, 24}, "$6.2k");
    }
    Picture(canvas, {170, 20}, {56, 56}, "IconSoundOff", Color::White());
    Picture(canvas, {170, 90}, {56, 56}, "HarvestTool", Color::White());
    for (int i = 0; i < 3; ++i)
        Picture(canvas, {20 + 50.0f * static_cast<float>(i), 130}, {48, 48},
                i == 2 ? "StarOutline" : "StarFill", Color{1, 0.8f, 0.2f, 1});
    // See-through and laid across the masked strip and the edges of both icons on the right, so
    // drawing it in the wrong order would change the blended colours.
    Picture(canvas, {60, 60}, {120, 40}, "ButtonGreen", Color{0.3f, 0.8f, 0.4f, 0.7f});
    Label(canvas, {60, 60}, {120, 40}, "Continue");
    Picture(canvas, {150, 150}, {60, 30}, "Coin", Color{1, 0.85f, 0.2f, 0.8f});

    DrawList batched, single;
    builder.Build(scene, batched);
    builder.BatchUi(false);
    builder.Build(scene, single);
    ASSERT_GT(single.uiRuns.size(), 60u) << "a call a piece (a label is one piece)";
    EXPECT_LT(batched.uiRuns.size(), 12u);
    // The batched list must be drawn last, since the draw call count checked next is that of the
    // latest frame.
    const std::vector<unsigned char> one = Drawn(single), runs = Drawn(batched);
    EXPECT_EQ(renderer.drawCalls(), static_cast<int>(batched.uiRuns.size()));
    int differ = 0, firstX = -1, firstY = -1;
    // The match is exact in red, green and blue; alpha is not compared. A byte offset turns into a
    // place by i / 4: offset 1000 is pixel 250, so x = 10 and y = 1, counted from the bottom row.
    for (std::size_t i = 0; i < one.size(); i += 4)
        if (one[i] != runs[i] || one[i + 1] != runs[i + 1] || one[i + 2] != runs[i + 2]) {
            if (differ++ == 0) {
                firstX = static_cast<int>(i / 4) % kWidth;
                firstY = static_cast<int>(i / 4) / kWidth;
            }
        }
    EXPECT_EQ(differ, 0) << "first at " << firstX << ", " << firstY;
}

// The world's effects (the bonus sparkles over the field) are drawn before the UI, so a panel
// hides them and they never show over the HUD.
TEST_F(UiPassTest, TheWorldsSparklesGoUnderThePanels) {
    // The bare case has to come first, as the panel stays in the scene once added.
    for (const bool panel : {false, true}) {
        if (panel) Picture(canvas, {80, 60}, {80, 80}, "", Color{0, 0, 1, 1});
        DrawList list;
        builder.Build(scene, list);
        list.world = true;  // the view is the identity: x and y are the framebuffer's -1..1
        list.clear = Color{0, 0, 0, 1};
        // The quad reaches 0.2 from the middle each way, about x 96 to 144 and y 80 to 120 in
        // pixels, so it covers the centre and lies wholly within the panel's 80 to 160 by 60 to
        // 140.
        const std::int8_t corners[kParticleCorners][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& k : corners)
            list.particles.push_back({{k[0] * 0.2f, k[1] * 0.2f, 0}, k[0], k[1], {255, 0, 0, 255}});
        const std::vector<unsigned char> pixels = Drawn(list);
        // Pixel 100 * 240 + 120 = 24120, so its red byte is at 96480 and its blue two further on.
        const std::size_t centre =
            static_cast<std::size_t>((kHeight / 2) * kWidth + kWidth / 2) * 4;
        EXPECT_EQ(pixels[centre], panel ? 0 : 255) << (panel ? "under a panel" : "alone");
        EXPECT_EQ(pixels[centre + 2], panel ? 255 : 0) << (panel ? "under a panel" : "alone");
    }
}

}  // namespace
}  // namespace gf::gl
