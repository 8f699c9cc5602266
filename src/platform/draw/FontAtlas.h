// One font baked into an alpha texture with stb_truetype, and the quads that draw a string.
// CPU side only: the renderer uploads `pixels()` once and draws `Layout`'s quads from it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace gf {

struct GlyphQuad {
    Vector2 min, max;      // pixels, y up
    Vector2 uvMin, uvMax;  // into the atlas
};

class FontAtlas {
  public:
    static constexpr int kSize = 1024;
    static constexpr float kBakePixels = 56;  // glyphs are baked at this height, then scaled

    // Reads and bakes the font file; false (and an error line) when it cannot.
    bool Load(const std::string& ttfPath);
    bool loaded() const { return !pixels_.empty(); }
    const std::vector<unsigned char>& pixels() const { return pixels_; }

    // The width of `text` at `fontSize` pixels.
    float Measure(std::string_view text, float fontSize) const;
    // Quads for `text` with its baseline starting at `origin`.
    std::vector<GlyphQuad> Layout(std::string_view text, float fontSize, Vector2 origin) const;
    // The same quads, appended to `out` (a frame's labels reuse one list).
    void Layout(std::string_view text, float fontSize, Vector2 origin,
                std::vector<GlyphQuad>& out) const;
    // Baseline-to-top of capitals, as a share of the font size (to centre a line).
    float ascent() const { return ascent_; }

  private:
    struct Glyph {
        float x0, y0, x1, y1;  // atlas pixels
        float xoff, yoff, advance;
    };
    const Glyph* Find(unsigned codepoint) const;

    std::vector<unsigned char> pixels_;
    std::vector<Glyph> glyphs_;  // codepoints kFirst..kLast
    float ascent_ = 0.7f;
};

}  // namespace gf
