// Once a frame, turns what a scene asks to be drawn into a DrawList: the renderers, effects and
// world labels its RenderRegistry lists, seen through the main camera, and every canvas on top.
// It reads the scene and never changes it, so a window run and a headless run of the same script
// stay the same game.
//
// Meshes: each renderer's submeshes join the batch of their (mesh, submesh, surface) in the
// phase they belong to (DrawList.h), near to far by each object's far side so the depth test
// turns away what lies under the nearer objects before it is shaded (software rasterisers pay
// for every covered pixel). A body bent by its soft body is written out in world space.
//
// UI: each canvas is walked through its UiDrawables tree, which names every object's rectangle,
// mask and pieces, so the walk itself looks no component up. Pieces are clipped to their masks
// here and gathered into runs, one program each. A piece joins the earliest run of its kind that
// has nothing after it that the piece overlaps, so the picture is the same as drawing piece by
// piece, with a few calls a frame. Icons from the atlas are pieces like any other: a row of
// cards' pictures is one run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/DrawList.h"
#include "platform/draw/FontAtlas.h"
#include "platform/draw/IconAtlas.h"
#include "platform/draw/ParticleLook.h"
#include "platform/draw/ShapePieces.h"
#include "platform/looks.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace gf {

class Camera;
class Scene;
struct RendererLink;
class UiDrawables;

class DrawListBuilder {
  public:
    // `looks` answers the names and must outlive the builder.
    explicit DrawListBuilder(const Looks& looks) : looks_(looks) {}

    // The font labels are set in; without it the game still draws, labels are not.
    bool LoadFont(const std::string& ttfPath) { return font_.Load(ttfPath); }
    const FontAtlas& font() const { return font_; }

    // Off, every UI piece is a call of its own in the order drawn: the picture the batched
    // runs must match, for tests to compare with.
    void BatchUi(bool on) { batch_ = on; }

    // The frame of `scene` as its main camera and its canvases show it, the canvases laid out
    // on the Screen's size.
    void Build(Scene& scene, DrawList& out);

    // For a renderer that keeps an icon atlas: from now on an image with an icon shows its
    // picture from the atlas (the list carries the pictures still to be drawn there), and its
    // sprite only once the atlas is full. Without it, images show their sprites.
    void KeepIconAtlas();

  private:
    // A batch being filled: its draw and its own instances or bent triangles.
    struct Pending {
        int phase = 0;
        MeshDraw draw;
        std::vector<MeshInstance> instances;
        std::vector<std::uint32_t> indices;
    };
    struct Queued {
        const MeshData* mesh;
        Matrix4 model;
        const std::vector<MaterialRef>* materials;
        Color outlineColor;
        float outlineWidth;
        float depth;  // from the camera to the object's far side
    };
    struct Look {
        Surface surface = Surface::Plain;
        Color color = Color::White();
        float marks = 0;
    };
    struct UiPending {
        UiKind kind = UiKind::Flat;
        std::vector<UiVertex> vertices;
    };
    // A piece's rectangle (the part of it in one cell of the grid) and the run it went in.
    struct PlacedBox {
        Vector2 min, max;
        std::size_t run;
    };
    // The side of the grid's cells that finds what a new piece overlaps, in screen pixels.
    static constexpr float kCell = 32.0f;
    // Past this many boxes a cell keeps one box a run around them.
    static constexpr std::size_t kCellBoxes = 48;

    void Meshes(const std::vector<RendererLink>& links, Vector3 eye, DrawList& out);
    // Adds submesh `sub` of `mesh`, coloured as `look`, to the batch of its kind in `phase`.
    Pending& Batch(int phase, const MeshData* mesh, std::uint32_t sub, Surface surface, bool blend);
    void AddInstances(int phase, const MeshData& mesh, const Matrix4& model,
                      const std::vector<MaterialRef>& materials, float inflate, const Color* flat);
    void AddBent(int phase, const MeshData& mesh, const std::vector<MeshVertex>& bent,
                 const std::vector<MaterialRef>& materials, float inflate, const Color* flat);
    void Particles(const std::vector<ParticleSystem*>& effects, const Matrix4& view, DrawList& out);
    void Ui(Scene& scene, UiDrawables& drawables, RenderRegistry& registry, Camera* camera,
            DrawList& out);
    void ClipUi(bool masked, Vector2 min, Vector2 max);
    // The run a piece covering min..max (already clipped) is drawn in, its box recorded.
    UiPending* Place(UiKind kind, Vector2 min, Vector2 max);
    static void Compact(std::vector<PlacedBox>& cell);
    // A quad cut to the mask and the screen, and the atlas corners of what is left of it.
    struct CutQuad {
        Vector2 lo, hi, uvLo, uvHi;
    };
    // min..max (with uvMin..uvMax across it) cut to the mask in force; false when nothing is left.
    bool Cut(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, CutQuad& cut) const;
    static void Emit(std::vector<UiVertex>& to, const CutQuad& q, Color c, float hw, float hh,
                     float radius, float ring);
    void UiQuad(UiKind kind, Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color c,
                float hw, float hh, float radius, float ring);
    void Rect(Vector2 min, Vector2 max, Color c, float radius, float ring = 0);
    void Polygon(const SpriteShape& shape);
    // The image's icon from the atlas, kept to its proportions in min..max; false when there
    // is none to show.
    bool Icon(const Image& image, Vector2 min, Vector2 max, DrawList& out);
    void Label(const std::string& text, float size, Vector2 min, Vector2 max, TextAlign align,
               Color c, Color outline = {0, 0, 0, 0});

    const Looks& looks_;
    FontAtlas font_;
    std::unique_ptr<IconAtlas> icons_;
    std::vector<Queued> queue_;
    struct DepthKey {
        float depth;
        std::uint32_t index;  // into queue_
    };
    std::vector<DepthKey> order_;
    std::vector<Pending> pending_;
    std::size_t pendingUsed_ = 0;  // the first pendingUsed_ entries are this frame's
    std::vector<MeshVertex> scratch_;
    std::vector<BentVertex> bentVertices_;
    std::vector<std::int64_t> remap_;
    std::vector<Particle> live_;
    std::vector<UiPending> uiRuns_;
    std::size_t uiUsed_ = 0;
    bool batch_ = true;
    // Per cell of the screen, row by row, what the pieces placed this frame cover of it.
    std::vector<std::vector<PlacedBox>> grid_;
    int gridColumns_ = 1, gridRows_ = 1;
    std::vector<ShapePiece> pieces_;
    // A label's lines, glyphs and cut quads, kept between labels.
    std::vector<std::string_view> lines_;
    std::vector<GlyphQuad> glyphs_;
    std::vector<CutQuad> cuts_;
    std::vector<SpriteShape> shapes_;
    Vector2 clipMin_{}, clipMax_{};  // the mask in force and the screen
    // The masks in force during a canvas walk: each clips up to the node index it ends at.
    struct Clip {
        std::uint32_t end;
        Vector2 min, max;
    };
    std::vector<Clip> clips_;
};

}  // namespace gf
