/*
 * Bakes characters 32 to 255 of a font file into one square alpha bitmap, then measures and places
 * UTF-8 strings from the boxes and advances that come with it. Measure and Layout walk the text in
 * the same way, through NextCodepoint and Find, so a measured width matches the pen's travel in
 * the laid-out line. Until a Load succeeds, text measures zero and yields no quads.
 */
#include "platform/draw/FontAtlas.h"

#include <fstream>
#include <iterator>

#include "platform/draw/StbLibraries.h"
#include "platform/log.h"

namespace gf {

namespace {
constexpr unsigned kFirst = 32, kLast = 255;

// The next code point of UTF-8 text; malformed bytes come out as '?'.
unsigned NextCodepoint(std::string_view s, std::size_t& i) {
    auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return '?';
    // Keeps the lead byte's own bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 233.
    unsigned cp = c & (0x3Fu >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks a sequence is not consumed, so a cut-off character does not swallow
        // the letter after it.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}
}  // namespace

bool FontAtlas::Load(const std::string& ttfPath) {
    std::ifstream in(ttfPath, std::ios::binary);
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
    if (ttf.empty()) {
        Log::Error("Cannot read the font " + ttfPath);
        return false;
    }
    std::vector<stbtt_bakedchar> baked(kLast - kFirst + 1);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(kSize) * kSize);
    int rows = stbtt_BakeFontBitmap(ttf.data(), 0, kBakePixels, pixels.data(), kSize, kSize,
                                    static_cast<int>(kFirst), static_cast<int>(baked.size()),
                                    baked.data());
    if (rows == 0) {
        Log::Error("The font " + ttfPath + " is not a font stb_truetype can read");
        return false;
    }
    stbtt_fontinfo info;
    if (stbtt_InitFont(&info, ttf.data(), 0)) {
        int x0, y0, x1, y1;
        // The bake size cancels out: a capital 1400 units tall in a font spanning 2000 gives 0.7
        // at every size.
        if (stbtt_GetCodepointBox(&info, 'H', &x0, &y0, &x1, &y1))
            ascent_ = static_cast<float>(y1) * stbtt_ScaleForPixelHeight(&info, kBakePixels) /
                      kBakePixels;
    }
    // Members change only after the bake, so a load that returns false keeps the font held before.
    glyphs_.clear();
    for (const auto& b : baked)
        glyphs_.push_back({static_cast<float>(b.x0), static_cast<float>(b.y0),
                           static_cast<float>(b.x1), static_cast<float>(b.y1), b.xoff, b.yoff,
                           b.xadvance});
    pixels_ = std::move(pixels);
    return true;
}

const FontAtlas::Glyph* FontAtlas::Find(unsigned codepoint) const {
    // Control characters land here too, so a line break left in the text shows as '?'.
    if (codepoint < kFirst || codepoint > kLast) codepoint = '?';
    std::size_t i = codepoint - kFirst;
    return i < glyphs_.size() ? &glyphs_[i] : nullptr;
}

float FontAtlas::Measure(std::string_view text, float fontSize) const {
    float scale = fontSize / kBakePixels, width = 0;
    for (std::size_t i = 0; i < text.size();)
        if (const Glyph* g = Find(NextCodepoint(text, i))) width += g->advance * scale;
    return width;
}

std::vector<GlyphQuad> FontAtlas::Layout(std::string_view text, float fontSize,
                                         Vector2 origin) const {
    std::vector<GlyphQuad> out;
    Layout(text, fontSize, origin, out);
    return out;
}

void FontAtlas::Layout(std::string_view text, float fontSize, Vector2 origin,
                       std::vector<GlyphQuad>& out) const {
    float scale = fontSize / kBakePixels, x = origin.x;
    const float inv = 1.0f / kSize;
    for (std::size_t i = 0; i < text.size();) {
        const Glyph* g = Find(NextCodepoint(text, i));
        if (!g) continue;
        // A glyph with an empty box, such as a space, only moves the pen.
        if (g->x1 > g->x0) {
            // The atlas is y down; the canvas is y up.
            float left = x + g->xoff * scale, top = origin.y - g->yoff * scale;
            float w = (g->x1 - g->x0) * scale, h = (g->y1 - g->y0) * scale;
            // The quad's bottom takes y1, the lower atlas row, or letters would stand on their
            // heads.
            out.push_back({{left, top - h},
                           {left + w, top},
                           {g->x0 * inv, g->y1 * inv},
                           {g->x1 * inv, g->y0 * inv}});
        }
        x += g->advance * scale;
    }
}

}  // namespace gf
