/*
 * Tests FontAtlas with a real font from the source tree: each test builds its own atlas, calls
 * Load first, then checks Layout's quads or Measure's widths. Widths are compared with one
 * another, so no glyph metrics are written down here.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/draw/FontAtlas.h"
#include "platform/log.h"

namespace gf {
namespace {

const char* kFont = GRILLFIELD_SOURCE_DIR "/content/fonts/DejaVuSans-Bold.ttf";

TEST(FontAtlasTest, LaysOutOneQuadPerVisibleGlyphScaledToTheSize) {
    FontAtlas font;
    ASSERT_TRUE(font.Load(kFont));
    auto quads = font.Layout("$1 5", 32, {10, 100});
    ASSERT_EQ(quads.size(), 3u);  // the space draws nothing but moves on
    for (size_t i = 1; i < quads.size(); ++i) EXPECT_GT(quads[i].min.x, quads[i - 1].min.x);
    for (const GlyphQuad& q : quads) {
        EXPECT_GT(q.max.y, 100.0f);  // glyphs rise above the baseline, y up
        EXPECT_GT(q.uvMax.x, q.uvMin.x);
    }
    EXPECT_NEAR(font.Measure("$150", 64), 2 * font.Measure("$150", 32), 0.01f);
    // Holds only while a pair of W's gets no kerning or extra spacing.
    EXPECT_NEAR(font.Measure("WW", 32), 2 * font.Measure("W", 32), 0.01f);
    EXPECT_GT(font.Measure("W", 32), font.Measure("i", 32));
}

TEST(FontAtlasTest, TextOutsideTheAtlasComesOutAsQuestionMarks) {
    FontAtlas font;
    ASSERT_TRUE(font.Load(kFont));
    EXPECT_NEAR(font.Measure("\xE2\x82\xAC", 32), font.Measure("?", 32), 0.01f);  // the euro sign
    // Falling back to "?" would make the difference zero, so half a unit tells a real glyph from
    // the substitute.
    EXPECT_GT(std::fabs(font.Measure("\xC3\xA9", 32) - font.Measure("?", 32)), 0.5f);  // é is in
    EXPECT_NEAR(font.Measure("\xFF", 32), font.Measure("?", 32), 0.01f);               // not UTF-8
}

TEST(FontAtlasTest, AMissingFontIsAnErrorAndDrawsNothing) {
    ScopedLogCapture log;
    FontAtlas font;
    EXPECT_FALSE(font.Load("/nonexistent/font.ttf"));
    EXPECT_FALSE(font.loaded());
    EXPECT_TRUE(font.Layout("hello", 32, {0, 0}).empty());
    // Layout has already run, so this also fails if drawing with an unloaded font logs a second
    // error.
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_NE(log.entries()[0].message.find("/nonexistent/font.ttf"), std::string::npos);
}

}  // namespace
}  // namespace gf
