#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/draw/DrawListBuilder.h"
#include "platform/draw/RendererLinks.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/softbody.h"
#include "platform/ui.h"
#include "support/TestCanvas.h"

namespace gf {
namespace {

// Two meshes of two submeshes each (a quad split in two triangles), one sprite of one shape and
// the default particles: enough to tell batches apart.
class TestLooks final : public Looks {
  public:
    TestLooks() {
        for (MeshData* m : {&tile_, &slab_}) {
            m->vertices = {{{-0.5f, 0, -0.5f}, {0, 1, 0}},
                           {{0.5f, 0, -0.5f}, {0, 1, 0}},
                           {{0.5f, 0, 0.5f}, {0, 1, 0}},
                           {{-0.5f, 0, 0.5f}, {0, 1, 0}}};
            m->indices = {0, 1, 2, 0, 2, 3};
            m->submeshes = {{0, 3}, {3, 3}};
        }
        tile_.name = "tile";
        slab_.name = "slab";
    }
    const MeshData& Mesh(const std::string& name) const override {
        return name == "slab" ? slab_ : tile_;
    }
    // "star": a polygon (a diamond) over the image; any other: a rounded rectangle.
    void Sprite(const std::string& sprite, Vector2 min, Vector2 max, Color tint,
                std::vector<SpriteShape>& out) const override {
        SpriteShape shape{min, max, tint, 8, 0};
        if (sprite == "star") {
            const Vector2 c = (min + max) * 0.5f;
            shape.corners = 4;
            shape.corner[0] = {c.x, min.y};
            shape.corner[1] = {max.x, c.y};
            shape.corner[2] = {c.x, max.y};
            shape.corner[3] = {min.x, c.y};
        }
        out.push_back(shape);
    }
    const ParticlePreset& Particles(const std::string&) const override { return preset_; }

    MeshData tile_, slab_;
    ParticlePreset preset_{.count = 5, .lifetime = 10};
};

class DrawListBuilderTest : public ::testing::Test {
  protected:
    static constexpr Vector3 kEye{0, 10, -10};

    void SetUp() override {
        Screen::SetSize(540, 960);
        GameObject* eye = scene.CreateGameObject("Main Camera");
        eye->tag = Camera::kMainCameraTag;
        eye->transform().SetPosition(kEye);
        eye->transform().SetEulerAngles({45, 0, 0});
        eye->AddComponent<Camera>();
    }

    // A renderer of `mesh` at `at` with one material per submesh.
    MeshRenderer* Put(const std::string& mesh, Vector3 at, std::vector<MaterialRef> materials) {
        GameObject* go = scene.CreateGameObject(mesh);
        go->transform().SetPosition(at);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        r->SetSharedMaterials(std::move(materials));
        return r;
    }
    std::vector<MaterialRef> Opaque(Color c = Color{0.5f, 0.2f, 0.1f, 1}) {
        return {MakeMaterial("A", c), MakeMaterial("B", c)};
    }
    DrawList Build() {
        DrawList list;
        builder.Build(scene, list);
        return list;
    }

    Scene scene;
    TestLooks looks;
    DrawListBuilder builder{looks};
};

// However many objects share a mesh, they are one call per submesh, their instances near to far.
TEST_F(DrawListBuilderTest, ObjectsOfOneMeshAreOneInstancedDrawPerSubmesh) {
    for (int i = 0; i < 50; ++i)
        Put("tile", {static_cast<float>(i % 10), 0, 9.0f - i / 10}, Opaque());
    Put("slab", {0, 0, 0}, Opaque());
    const DrawList list = Build();
    ASSERT_TRUE(list.world);
    ASSERT_EQ(list.meshes.size(), 4u) << "tile and slab, two submeshes each";
    int tiles = 0;
    for (const MeshDraw& d : list.meshes) {
        EXPECT_TRUE(d.depthWrite);
        EXPECT_FALSE(d.blend);
        if (d.mesh != &looks.tile_) continue;
        ++tiles;
        EXPECT_EQ(d.count, 50u);
        // Near to far from the camera.
        auto Distance = [&](std::uint32_t k) {
            const Matrix4& m = list.instances[d.first + k].model;
            return (Vector3{m.at(0, 3), m.at(1, 3), m.at(2, 3)} - kEye).Length();
        };
        for (std::uint32_t k = 1; k < d.count; ++k) EXPECT_LE(Distance(k - 1), Distance(k));
    }
    EXPECT_EQ(tiles, 2);
    EXPECT_EQ(list.instances.size(), 102u);
}

// What differs between objects (colour, the hatching's strength) is per instance; a different
// shading kind is a different batch.
TEST_F(DrawListBuilderTest, ColourIsPerInstanceAndShadingKindSplitsBatches) {
    Put("tile", {0, 0, 0}, Opaque(Color{1, 0, 0, 1}));
    Put("tile", {1, 0, 0}, Opaque(Color{0, 1, 0, 1}));
    auto hatched = MakeMaterial("Top", Color{1, 1, 1, 1}, Shading::Hatched);
    hatched->SetFloat(Material::kBlend, 0.5f);
    hatched->SetColor(Material::kBlendColor, Color{0, 0, 0, 1});
    Put("tile", {2, 0, 0}, {hatched, MakeMaterial("B")});
    const DrawList list = Build();
    ASSERT_EQ(list.meshes.size(), 3u);
    const MeshDraw* plainTop = nullptr;
    const MeshDraw* hatchedTop = nullptr;
    for (const MeshDraw& d : list.meshes)
        if (d.submesh == 0) (d.surface == Surface::Hatched ? hatchedTop : plainTop) = &d;
    ASSERT_TRUE(plainTop && hatchedTop);
    ASSERT_EQ(plainTop->count, 2u);
    EXPECT_EQ(list.instances[plainTop->first].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(list.instances[plainTop->first + 1].color, (Color{0, 1, 0, 1}));
    ASSERT_EQ(hatchedTop->count, 1u);
    EXPECT_FLOAT_EQ(list.instances[hatchedTop->first].marks, 0.5f);
    EXPECT_FLOAT_EQ(list.instances[hatchedTop->first].color.r, 0.5f);
}

// Translucent surfaces come after every opaque one, near to far, and do not merge across
// another batch between them (that would change what blends over what).
TEST_F(DrawListBuilderTest, TranslucentSurfacesComeLastAndKeepTheirOrder) {
    const Color glass{1, 1, 1, 0.5f};
    Put("tile", {0, 0, 0}, {MakeMaterial("A", glass), MakeMaterial("B")});
    Put("slab", {0, 0, 1}, {MakeMaterial("A", glass), MakeMaterial("B")});
    Put("tile", {0, 0, 2}, {MakeMaterial("A", glass), MakeMaterial("B")});
    const DrawList list = Build();
    std::vector<const MeshData*> blended;
    bool opaqueAfterBlended = false;
    for (const MeshDraw& d : list.meshes) {
        if (d.blend)
            blended.push_back(d.mesh);
        else if (!blended.empty())
            opaqueAfterBlended = true;
    }
    EXPECT_FALSE(opaqueAfterBlended);
    EXPECT_EQ(blended, (std::vector<const MeshData*>{&looks.tile_, &looks.slab_, &looks.tile_}));
}

// An outlined object: its hull (unlit, pushed out, not writing depth) is drawn before the mesh
// that covers it, and both after the plain objects.
TEST_F(DrawListBuilderTest, OutlineHullsGoBeforeTheirMeshesWithoutWritingDepth) {
    Put("slab", {0, 0, 0}, Opaque());
    MeshRenderer* ringed = Put("tile", {1, 0, 0}, Opaque());
    auto* outline = ringed->gameObject().AddComponent<Outline>();
    outline->color = Color{1, 1, 0, 1};
    outline->width = 3;
    const DrawList list = Build();
    ASSERT_EQ(list.meshes.size(), 6u);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(list.meshes[i].mesh, &looks.slab_);
    for (int i = 2; i < 4; ++i) {
        const MeshDraw& hull = list.meshes[i];
        EXPECT_EQ(hull.mesh, &looks.tile_);
        EXPECT_FALSE(hull.depthWrite);
        const MeshInstance& in = list.instances[hull.first];
        EXPECT_EQ(in.color, (Color{1, 1, 0, 1}));
        EXPECT_FLOAT_EQ(in.unlit, 1);
        EXPECT_GT(in.inflate, 0);
    }
    for (int i = 4; i < 6; ++i) {
        EXPECT_EQ(list.meshes[i].mesh, &looks.tile_);
        EXPECT_TRUE(list.meshes[i].depthWrite);
        EXPECT_FLOAT_EQ(list.instances[list.meshes[i].first].unlit, 0);
    }
}

// A body its soft body bends is written out in world space, coloured, with every bent body of a
// surface in one call.
TEST_F(DrawListBuilderTest, BentBodiesShareOneCallOfWorldSpaceTriangles) {
    for (int i = 0; i < 3; ++i) {
        GameObject* go = scene.CreateGameObject("Body");
        auto* actor = go->AddComponent<SoftbodyActor>();
        actor->restPositions = {
            {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}};
        auto* r = go->AddComponent<SkinnedMeshRenderer>();
        r->mesh = "tile";
        r->SetSharedMaterials(Opaque(Color{0, 0, 1, 1}));
        r->deformedVertices = {{-0.5f + i * 2, 1, -0.5f},
                               {0.5f + i * 2, 1, -0.5f},
                               {0.5f + i * 2, 1, 0.5f},
                               {-0.5f + i * 2, 1, 0.5f}};
    }
    const DrawList list = Build();
    ASSERT_EQ(list.meshes.size(), 1u) << "both submeshes are plain: one call";
    const MeshDraw& d = list.meshes[0];
    EXPECT_EQ(d.mesh, nullptr);
    EXPECT_EQ(d.count, 18u) << "two triangles of three bodies";
    ASSERT_EQ(list.bentIndices.size(), 18u);
    for (std::uint32_t index : list.bentIndices) {
        ASSERT_LT(index, list.bentVertices.size());
        EXPECT_NEAR(list.bentVertices[index].position.y, 1, 1e-4f);
        EXPECT_EQ(list.bentVertices[index].color, (Color{0, 0, 1, 1}));
    }
}

// What rings or bends a renderer is looked up once and kept: a frame that changes nothing looks
// nothing up, and whatever the change (a ring added above it, a move under a ringed object, a
// soft body added to it), the next frame draws it.
TEST_F(DrawListBuilderTest, RingsAndSoftBodiesAreKeptUntilTheHierarchyMoves) {
    enum class Change { RingAbove, MovedUnderRing, SoftBody };
    const RendererLinks& links = scene.System<RendererLinks>();
    for (Change change : {Change::RingAbove, Change::MovedUnderRing, Change::SoftBody}) {
        SCOPED_TRACE(static_cast<int>(change));
        GameObject* holder = scene.CreateGameObject("Holder");
        GameObject* ringed = scene.CreateGameObject("Ringed");
        ringed->AddComponent<Outline>()->width = 3;
        GameObject* body = scene.CreateGameObject("Body");
        body->transform().SetParent(&holder->transform());
        auto* r = body->AddComponent<SkinnedMeshRenderer>();
        r->mesh = "tile";
        r->SetSharedMaterials(Opaque());
        r->deformedVertices = {
            {-0.5f, 1, -0.5f}, {0.5f, 1, -0.5f}, {0.5f, 1, 0.5f}, {-0.5f, 1, 0.5f}};
        auto Hulls = [](const DrawList& list) {
            return std::count_if(list.meshes.begin(), list.meshes.end(),
                                 [](const MeshDraw& d) { return !d.depthWrite; });
        };
        auto Bent = [](const DrawList& list) {
            return std::count_if(list.meshes.begin(), list.meshes.end(),
                                 [](const MeshDraw& d) { return d.mesh == nullptr; });
        };
        const DrawList before = Build();
        EXPECT_EQ(Hulls(before), 0);
        EXPECT_EQ(Bent(before), 0);
        const std::uint64_t looked = links.lookups();
        Build();
        EXPECT_EQ(links.lookups(), looked) << "nothing moved: nothing is looked up";

        if (change == Change::RingAbove) holder->AddComponent<Outline>()->width = 3;
        if (change == Change::MovedUnderRing) holder->transform().SetParent(&ringed->transform());
        if (change == Change::SoftBody) {
            body->AddComponent<SoftbodyActor>()->restPositions = {
                {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}};
        }
        const DrawList after = Build();
        EXPECT_EQ(Hulls(after) > 0, change != Change::SoftBody);
        EXPECT_EQ(Bent(after) > 0, change == Change::SoftBody);
        for (GameObject* go : {holder, ringed}) Destroy(go);
        scene.Step(0.01f);
    }
}

TEST_F(DrawListBuilderTest, HiddenAndDyingObjectsAreNotDrawn) {
    Put("tile", {0, 0, 0}, Opaque());
    Put("slab", {0, 0, 0}, Opaque())->gameObject().SetActive(false);
    MeshRenderer* off = Put("slab", {0, 0, 0}, Opaque());
    off->SetEnabled(false);
    Destroy(&Put("slab", {0, 0, 0}, Opaque())->gameObject());
    const DrawList list = Build();
    for (const MeshDraw& d : list.meshes) EXPECT_EQ(d.mesh, &looks.tile_);
}

// A playing effect in the world is quads of the world particles; one on a canvas is the UI's.
TEST_F(DrawListBuilderTest, WorldEffectsAreParticlesAndCanvasEffectsAreUi) {
    GameObject* spark = scene.CreateGameObject("Spark");
    spark->AddComponent<ParticleSystem>()->Play();
    scene.Step(0.25f);  // the particles fade in
    const DrawList world = Build();
    EXPECT_EQ(world.particles.size(), 5u * kParticleCorners);
    EXPECT_TRUE(world.uiVertices.empty());

    GameObject* canvas = scene.CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0});
    spark->transform().SetParent(&canvas->transform());
    const DrawList ui = Build();
    EXPECT_TRUE(ui.particles.empty());
    EXPECT_FALSE(ui.uiVertices.empty());
}

class DrawListBuilderUiTest : public DrawListBuilderTest {
  protected:
    void SetUp() override {
        DrawListBuilderTest::SetUp();
        ASSERT_TRUE(builder.LoadFont(GRILLFIELD_SOURCE_DIR "/content/fonts/DejaVuSans-Bold.ttf"));
        canvas = ui.root();
    }
    GameObject* Box(Transform* parent, Vector2 at, Vector2 size) {
        return ui.Box(parent, at, size);
    }
    Image* Picture(Transform* parent, Vector2 at, Vector2 size, Color c, const char* sprite = "") {
        return ui.Picture(parent, at, size, c, sprite);
    }
    Text* Label(Transform* parent, Vector2 at, Vector2 size, Color c, const char* text) {
        return ui.Label(parent, at, size, c, text);
    }

    test::TestCanvas ui{scene};
    Transform* canvas = nullptr;
};

// A mask clips what lies under it in the builder, so a masked piece shares the runs of the
// rest; what the mask or the screen leaves nothing of is not drawn at all.
TEST_F(DrawListBuilderUiTest, MasksClipPiecesAndCostNoCallOfTheirOwn) {
    for (int i = 0; i < 20; ++i) Picture(canvas, {i * 20.0f, 10}, {10, 10}, Color::White());
    GameObject* list = Box(canvas, {0, 500}, {100, 100});
    list->AddComponent<RectMask>();
    Picture(&list->transform(), {95, 45}, {10, 10}, Color::White());   // half out of the mask
    Picture(&list->transform(), {120, 45}, {10, 10}, Color::White());  // wholly out
    Picture(canvas, {600, 45}, {10, 10}, Color::White());              // off the screen
    const DrawList out = Build();
    ASSERT_EQ(out.uiRuns.size(), 1u);
    ASSERT_EQ(out.uiRuns[0].count, 21u * 6u);
    float right = 0;
    for (std::size_t i = 20 * 6; i < out.uiVertices.size(); ++i) {
        const UiVertex& v = out.uiVertices[i];
        right = std::max(right, v.x);
        // The shape's own coordinates are cut with it: at the mask's edge, the picture's centre.
        if (v.x == 100) {
            EXPECT_FLOAT_EQ(v.u, 0);
        } else if (v.x == 95) {
            EXPECT_FLOAT_EQ(v.u, -5);
        }
        EXPECT_GE(v.y, 545);
        EXPECT_LE(v.y, 555);
    }
    EXPECT_EQ(right, 100);
}

// Cards on a row, each a foot, a face over it, a picture, a star and a label: the stack is
// as many calls as it is deep, however many cards there are.
TEST_F(DrawListBuilderUiTest, RunsDoNotGrowWithTheCardsOnARow) {
    auto Runs = [&](int cards) {
        for (int i = 0; i < cards; ++i) {
            const float x = 10 + 110.0f * static_cast<float>(i % 4);
            const float y = 10 + 200.0f * static_cast<float>(i / 4);
            Picture(canvas, {x, y}, {100, 40}, Color{0.4f, 0.2f, 0.1f, 1});
            Picture(canvas, {x, y + 6}, {100, 150}, Color{0.8f, 0.5f, 0.3f, 1});
            Picture(canvas, {x + 30, y + 80}, {40, 40}, Color{0.9f, 0.2f, 0.2f, 1});
            Picture(canvas, {x + 10, y + 125}, {24, 24}, Color{1, 0.8f, 0.2f, 1}, "star");
            Label(canvas, {x, y + 20}, {100, 30}, Color::White(), "$6.2k");
        }
        const DrawList out = Build();
        for (int i = 0; i < cards * 5; ++i) Destroy(&canvas->GetChild(i)->gameObject());
        scene.Step(0.01f);
        return out.uiRuns.size();
    };
    const std::size_t one = Runs(1);
    EXPECT_LE(one, 5u);
    for (int cards : {2, 4, 8}) EXPECT_EQ(Runs(cards), one) << cards << " cards";
}

// An outlined label is its glyphs over four copies of them in the ring's colour, each moved
// the same way across as up or down, all in one run.
TEST_F(DrawListBuilderUiTest, AnOutlinedLabelIsItsGlyphsOverFourDiagonalCopies) {
    Text* label = Label(canvas, {10, 10}, {200, 40}, Color{1, 1, 0, 1}, "READY");
    const std::vector<UiVertex> glyphs = Build().uiVertices;
    ASSERT_EQ(glyphs.size(), 5u * 6u);
    label->outline = Color{0, 0, 0, 0.5f};
    const DrawList out = Build();
    ASSERT_EQ(out.uiRuns.size(), 1u);
    ASSERT_EQ(out.uiVertices.size(), 5 * glyphs.size());
    std::set<std::pair<float, float>> moves;
    for (std::size_t copy = 0; copy < 5; ++copy)
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            const UiVertex& v = out.uiVertices[copy * glyphs.size() + i];
            const UiVertex& g = glyphs[i];
            EXPECT_EQ(v.u, g.u);
            EXPECT_EQ(v.v, g.v);
            if (copy == 4) {
                EXPECT_EQ(v.x, g.x);
                EXPECT_EQ(v.y, g.y);
                EXPECT_EQ(v.r, 1) << "the glyphs themselves come last";
                continue;
            }
            EXPECT_EQ(v.r, 0);
            EXPECT_FLOAT_EQ(v.a, 0.5f);
            EXPECT_GE(std::fabs(v.x - g.x), 1);
            EXPECT_NEAR(std::fabs(v.x - g.x), std::fabs(v.y - g.y), 1e-3f);
            moves.insert({v.x - g.x > 0 ? 1.0f : -1.0f, v.y - g.y > 0 ? 1.0f : -1.0f});
        }
    EXPECT_EQ(moves.size(), 4u) << "one copy to each diagonal";
}

// However pieces are gathered, one that overlaps another is drawn after it when it came
// after it: a scatter of rectangles, polygons and labels, some under a mask, half see-through;
// and a crowd of small ones, as many as a big field has labels.
TEST_F(DrawListBuilderUiTest, PiecesThatOverlapAreDrawnInTheOrderTheyCame) {
    struct Case {
        unsigned seed;
        int pieces;
        float spread, largest;
    };
    for (const Case& each : {Case{1, 60, 300, 140}, Case{7, 60, 300, 140}, Case{42, 60, 300, 140},
                             Case{1234, 60, 300, 140}, Case{5, 400, 60, 16}}) {
        const unsigned seed = each.seed;
        unsigned state = seed;
        auto Next = [&](float lo, float hi) {
            state = state * 1664525u + 1013904223u;
            return lo + (hi - lo) * static_cast<float>(state >> 8) / 16777216.0f;
        };
        for (int i = 0; i < each.pieces; ++i) {
            Transform* parent = canvas;
            Vector2 at{Next(-20, each.spread), Next(-20, each.spread)};
            if (Next(0, 1) < 0.3f) {
                // Under a mask of its own, so the order drawn is still the order made.
                GameObject* mask = Box(canvas, {Next(0, 200), Next(0, 200)}, {80, 60});
                mask->AddComponent<RectMask>();
                parent = &mask->transform();
                at = {Next(-40, 60), Next(-40, 40)};
            }
            const Vector2 size{Next(4, each.largest), Next(4, each.largest)};
            // Each piece's colour names it: red is its place in the order.
            const Color c{static_cast<float>(i + 1) / 256, 0.5f, 0.5f, Next(0.4f, 1)};
            const float kind = Next(0, 1);
            if (kind < 0.2f)
                Label(parent, at, size, c, "Well done!");
            else
                Picture(parent, at, size, c, kind < 0.4f ? "star" : "");
        }
        const DrawList out = Build();
        struct Drawn {
            int piece;
            Vector2 min, max;
        };
        std::vector<Drawn> drawn;  // triangles in drawing order
        for (const UiRun& run : out.uiRuns)
            for (std::uint32_t i = run.first; i + 2 < run.first + run.count; i += 3) {
                Drawn d{static_cast<int>(std::lround(out.uiVertices[i].r * 256)),
                        {1e9f, 1e9f},
                        {-1e9f, -1e9f}};
                for (std::uint32_t k = i; k < i + 3; ++k) {
                    const UiVertex& v = out.uiVertices[k];
                    d.min = {std::min(d.min.x, v.x), std::min(d.min.y, v.y)};
                    d.max = {std::max(d.max.x, v.x), std::max(d.max.y, v.y)};
                }
                drawn.push_back(d);
            }
        ASSERT_GT(drawn.size(), 100u);
        EXPECT_LT(out.uiRuns.size(), static_cast<std::size_t>(each.pieces)) << "seed " << seed;
        int wrong = 0;
        for (std::size_t a = 0; a < drawn.size(); ++a)
            for (std::size_t b = a + 1; b < drawn.size(); ++b) {
                const Drawn &p = drawn[a], &q = drawn[b];
                const float w = std::min(p.max.x, q.max.x) - std::max(p.min.x, q.min.x);
                const float h = std::min(p.max.y, q.max.y) - std::max(p.min.y, q.min.y);
                // Overlapping by more than a sliver, the later-drawn must have come later.
                if (w > 0.01f && h > 0.01f && q.piece < p.piece) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "seed " << seed;
        for (const UiVertex& v : out.uiVertices) {
            EXPECT_GE(v.x, 0);
            EXPECT_GE(v.y, 0);
        }
        for (int i = 0; i < canvas->childCount(); ++i) Destroy(&canvas->GetChild(i)->gameObject());
        scene.Step(0.01f);
    }
}

// --- icons ---------------------------------------------------------------------------------

class DrawListIconTest : public DrawListBuilderTest {
  protected:
    void SetUp() override {
        DrawListBuilderTest::SetUp();
        canvas = scene.CreateGameObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0});
    }
    // A picture of the slab in `color`.
    static std::shared_ptr<const MeshIcon> Picture(Color color, Vector3 size = {1, 0.2f, 1}) {
        auto icon = std::make_shared<MeshIcon>();
        icon->mesh = "slab";
        icon->materials = {MakeMaterial("Top", color), MakeMaterial("Side", color)};
        icon->size = size;
        return icon;
    }
    // A card at `at`: an image of `size` wearing `icon`, a label over its foot.
    Image* Card(Vector2 at, std::shared_ptr<const MeshIcon> icon, Vector2 size = {80, 60},
                bool labelled = true) {
        GameObject* go = scene.CreateGameObject("Card", &canvas->transform());
        go->AddComponent<RectTransform>()->Set({0, 0}, {0, 0}, {0, 0}, size, at);
        auto* image = go->AddComponent<Image>();
        image->sprite = "Picture";
        image->icon = std::move(icon);
        if (!labelled) return image;
        GameObject* label = scene.CreateGameObject("Label", &go->transform());
        label->AddComponent<RectTransform>()->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 0});
        label->AddComponent<Image>();
        return image;
    }
    static std::size_t Runs(const DrawList& list, UiKind kind) {
        return static_cast<std::size_t>(
            std::count_if(list.uiRuns.begin(), list.uiRuns.end(),
                          [kind](const UiRun& r) { return r.kind == kind; }));
    }

    GameObject* canvas = nullptr;
};

// Five cards of two looks: each look is drawn into the atlas once, in the first frame (the three
// alike share a slot though each asked on its own), and every card's picture is in one run over
// the labels between them. The next frame draws nothing new and shows the same.
TEST_F(DrawListIconTest, EachLookIsDrawnOnceAndTheRowOfPicturesIsOneRun) {
    builder.KeepIconAtlas();
    const Color red{0.8f, 0.2f, 0.2f, 1}, brown{0.5f, 0.3f, 0.1f, 1};
    for (int i = 0; i < 5; ++i) Card({i * 100.0f, 20}, Picture(i < 3 ? red : brown));
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        const DrawList out = Build();
        ASSERT_EQ(out.icons.size(), frame == 0 ? 2u : 0u);
        ASSERT_EQ(Runs(out, UiKind::Icon), 1u);
        const UiRun& run = *std::find_if(out.uiRuns.begin(), out.uiRuns.end(),
                                         [](const UiRun& r) { return r.kind == UiKind::Icon; });
        EXPECT_EQ(run.count, 5u * 6u);
        // Cards 0-2 show slot 0, cards 3-4 slot 1: their texture coordinates say so.
        const int across = kIconSlotsAcross;
        for (int card = 0; card < 5; ++card) {
            const UiVertex& v = out.uiVertices[run.first + static_cast<std::uint32_t>(card) * 6];
            const int slot =
                static_cast<int>(v.u * across) + across * static_cast<int>(v.v * across);
            EXPECT_EQ(slot, card < 3 ? 0 : 1) << "card " << card;
        }
        if (frame == 0) {
            EXPECT_EQ(out.icons[0].slot, 0u);
            EXPECT_EQ(out.icons[1].slot, 1u);
            // Shaded as the world's meshes are: a draw a surface, in the material's colour.
            ASSERT_EQ(out.icons[1].meshes.size(), 2u);
            EXPECT_EQ(out.icons[1].instances[0].color, brown);
        }
    }
}

// A picture fills its place whatever its shape and the angle it is seen from: all of the mesh
// inside, with a thin clear rim round it that it reaches on one side, and the place in the
// atlas has the image's proportions.
TEST_F(DrawListIconTest, APictureFillsItsPlaceWithAThinClearRim) {
    struct Case {
        Vector3 size;
        float yaw, pitch;
        Vector2 place;
    };
    const Case cases[] = {{{1, 0.2f, 1}, 0, 30, {80, 60}},
                          {{3, 0.2f, 1}, 28, 42, {80, 60}},
                          {{1, 0.5f, 2}, 90, 10, {60, 80}},
                          {{0.5f, 1, 0.5f}, 200, 80, {50, 50}}};
    builder.KeepIconAtlas();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto icon = std::make_shared<MeshIcon>(*Picture(Color::White(), cases[i].size));
        icon->yaw = cases[i].yaw;
        icon->pitch = cases[i].pitch;
        Card({static_cast<float>(i) * 100, 20}, icon, cases[i].place, false);
    }
    const DrawList out = Build();
    ASSERT_EQ(out.icons.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const IconDraw& icon = out.icons[i];
        EXPECT_NEAR(static_cast<float>(icon.width) / static_cast<float>(icon.height),
                    cases[i].place.x / cases[i].place.y, 0.01f);
        EXPECT_LE(icon.width, kIconSlotPixels);
        EXPECT_LE(icon.height, kIconSlotPixels);
        float reach = 0;
        for (const MeshVertex& v : looks.slab_.vertices) {
            const Vector4 clip = icon.viewProjection.Multiply(icon.instances[0].model.Multiply(
                Vector4{v.position.x, v.position.y, v.position.z, 1}));
            EXPECT_LE(std::fabs(clip.x), 0.95f);
            EXPECT_LE(std::fabs(clip.y), 0.95f);
            EXPECT_LE(std::fabs(clip.z), 1.0f) << "between the near and far planes";
            reach = std::max({reach, std::fabs(clip.x), std::fabs(clip.y)});
        }
        EXPECT_GE(reach, 0.85f);
    }
}

// Where the renderer keeps no atlas (the null backend, a test without GL), or once its atlas is
// full, an image shows its sprite where its picture would be.
TEST_F(DrawListIconTest, WithoutAnAtlasOrOnceItIsFullAnImageShowsItsSprite) {
    // One card more than there are slots, no two alike: the last asks when every slot is taken.
    for (int i = 0; i <= kIconSlots; ++i)
        Card({static_cast<float>(i % 6) * 90, static_cast<float>(i / 6) * 80},
             Picture(Color{static_cast<float>(i) / 20, 0.2f, 0.2f, 1}), {80, 60}, false);
    for (const bool atlas : {false, true}) {
        SCOPED_TRACE(atlas ? "a full atlas" : "no atlas");
        DrawListBuilder drawing(looks);
        if (atlas) drawing.KeepIconAtlas();
        DrawList out;
        drawing.Build(scene, out);
        EXPECT_EQ(out.icons.size(), atlas ? static_cast<std::size_t>(kIconSlots) : 0u);
        for (int i = 0; i <= kIconSlots; ++i) {
            const Vector2 middle{static_cast<float>(i % 6) * 90 + 40,
                                 static_cast<float>(i / 6) * 80 + 30};
            std::set<UiKind> kinds;
            for (const UiRun& r : out.uiRuns)
                for (std::uint32_t q = r.first; q < r.first + r.count; q += 6) {
                    const UiVertex &lo = out.uiVertices[q], &hi = out.uiVertices[q + 2];
                    if (lo.x <= middle.x && middle.x <= hi.x && lo.y <= middle.y &&
                        middle.y <= hi.y)
                        kinds.insert(r.kind);
                }
            const bool picture = atlas && i < kIconSlots;
            EXPECT_EQ(kinds.count(UiKind::Icon), picture ? 1u : 0u) << "card " << i;
            EXPECT_EQ(kinds.count(UiKind::Flat) + kinds.count(UiKind::Shape), picture ? 0u : 1u)
                << "card " << i;
        }
    }
}

}  // namespace
}  // namespace gf
