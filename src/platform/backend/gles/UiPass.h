// The renderer's UI pass: labels that hang in the world, then every canvas, its objects depth
// first (parents under children, earlier siblings under later ones): images as their sprites'
// shapes, texts, and the effects that play on a canvas.
//
// Pieces are gathered into runs of one kind (flat insides, soft edges, text) under one mask
// rectangle, each run drawn with its own program and scissor. A piece joins an earlier run of
// its kind when nothing drawn after that run overlaps it, so the picture is the same with far
// fewer draws.
#pragma once

#include <GLES3/gl3.h>

#include <string>
#include <vector>

#include "platform/backend/gles/GlShaders.h"
#include "platform/draw/FontAtlas.h"
#include "platform/draw/ShapePieces.h"
#include "platform/math.h"
#include "platform/ui.h"

namespace gf {
class Camera;
class RenderRegistry;
class Scene;
}  // namespace gf

namespace gf {
class Looks;
}  // namespace gf

namespace gf::gl {

class BlendSwitch;

class UiPass {
  public:
    UiPass(const GlShaders& shaders, BlendSwitch& blend) : shaders_(shaders), blend_(blend) {}

    // Needs a current context: makes the vertex buffer and loads the font found under
    // `contentDir` into a texture (without it the game still plays, labels are not drawn).
    void Init(const std::string& contentDir);
    // The canvas is width × height screen pixels over a framebuffer of fbWidth × fbHeight.
    void Draw(Scene& scene, RenderRegistry& registry, const Looks& looks, Camera* camera, int width,
              int height, int fbWidth, int fbHeight);

  private:
    struct UiVertex {
        float x, y, u, v, r, g, b, a, hw, hh, radius, text, ring;
    };
    struct UiRun {
        GlShaders::UiKind kind = GlShaders::kUiFlat;
        bool masked = false;
        Vector2 min{}, max{};
        std::vector<UiVertex> vertices;
        std::vector<Vector2> boxes;  // each piece's corners, min then max
        std::size_t first = 0;       // where its vertices start in vertices_
    };

    void ClipUi(bool masked, Vector2 min, Vector2 max);
    // Adds one quad, min to max, whose uv runs from uvMin to uvMax.
    void UiQuad(GlShaders::UiKind kind, Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax,
                Color c, float hw, float hh, float radius, float ring);
    void Rect(Vector2 min, Vector2 max, Color c, float radius, float ring = 0);
    void Label(const std::string& text, float size, Vector2 min, Vector2 max, TextAlign align,
               Color c, Color outline = {0, 0, 0, 0});

    const GlShaders& shaders_;
    BlendSwitch& blend_;
    GLuint vao_ = 0, vbo_ = 0, fontTexture_ = 0;
    FontAtlas font_;
    std::vector<UiVertex> vertices_;
    std::vector<UiRun> runs_;
    std::vector<ShapePiece> pieces_;
    bool masked_ = false;
    Vector2 maskMin_{}, maskMax_{};
};

}  // namespace gf::gl
