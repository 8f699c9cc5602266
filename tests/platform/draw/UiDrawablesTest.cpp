/*
 * Draws a scene of two canvases and checks that the trees kept between walks follow its changes
 * and are not made again without need. Board sets up the scene and draws it through one
 * DrawListBuilder, with BoxLooks supplying plain shapes for the sprites. The parameterised test
 * makes one change to a board already drawn and to one not yet drawn, steps both and compares
 * their lists with SameUi. The last test reads the build counter of the scene's UiDrawables
 * instead, since equal lists cannot tell a kept tree from a remade one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/draw/DrawListBuilder.h"
#include "platform/draw/UiDrawables.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace gf {
namespace {

// Every sprite is one rounded rectangle in its tint; particles are left out of these scenes.
class BoxLooks final : public Looks {
  public:
    const MeshData& Mesh(const std::string&) const override { return mesh_; }
    void Sprite(const std::string&, Vector2 min, Vector2 max, Color tint,
                std::vector<SpriteShape>& out) const override {
        out.push_back({min, max, tint, 4, 0});
    }
    const ParticlePreset& Particles(const std::string&) const override { return preset_; }

    // Handed out by reference, so they are members that live as long as the looks do.
    MeshData mesh_;
    ParticlePreset preset_;
};

// A screen of two canvases: a bar of icons, a panel with a masked list of icons, and a second
// canvas drawn on top with one badge.
struct Board {
    Board() {
        // The screen size is shared by all boards, so each one sets it before making its canvases.
        Screen::SetSize(540, 960);
        canvas = Root("Canvas", 0);
        bar = Panel("Bar", &canvas->transform(), {0, 0}, {540, 80});
        // The icons are 40 wide and start at x = 20, 80, 140 and 200; the case that narrows the
        // bar relies on these places.
        for (int i = 0; i < 4; ++i) icons.push_back(Icon(&bar->transform(), {20.0f + 60 * i, 10}));
        panel = Panel("Panel", &canvas->transform(), {0, 200}, {540, 400});
        list = Panel("List", &panel->transform(), {20, 20}, {200, 120});
        mask = list->AddComponent<RectMask>();
        // Laid out on a slant so that the 200 x 120 list cuts some of them: the fourth spans y 100
        // to 140 and is cut at 120, the fifth starts at (210, 130), wholly outside. Without such
        // icons, switching the mask off would change nothing in the draw list.
        for (int i = 0; i < 5; ++i)
            listed.push_back(Icon(&list->transform(), {10.0f + 50 * i, 10 + 30.0f * i}));
        top = Root("Top", 1);
        badge = Icon(&top->transform(), {500, 900});
    }

    GameObject* Root(const char* name, int order) {
        GameObject* go = scene.CreateGameObject(name);
        go->AddComponent<Canvas>()->sortingOrder = order;
        // Stretched over the full area with no size of its own, unlike the panels and icons, which
        // have a fixed size at an offset.
        go->AddComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0});
        return go;
    }
    GameObject* Panel(const char* name, Transform* parent, Vector2 at, Vector2 size) {
        GameObject* go = scene.CreateGameObject(name, parent);
        go->AddComponent<RectTransform>()->Set({0, 0}, {0, 0}, {0, 0}, size, at);
        go->AddComponent<Image>()->color = Color{0.2f, 0.2f, 0.25f, 1};
        return go;
    }
    GameObject* Icon(Transform* parent, Vector2 at) {
        GameObject* go = scene.CreateGameObject("Icon", parent);
        go->AddComponent<RectTransform>()->Set({0, 0}, {0, 0}, {0, 0}, {40, 40}, at);
        auto* image = go->AddComponent<Image>();
        // Red grows with x, 0.04 at 20 and 1 at 500, so icons at different x differ in tint as
        // well as in place.
        image->color = Color{0.1f * static_cast<float>(at.x / 50), 0.6f, 0.3f, 1};
        return go;
    }

    // Gives a new list on each call, while the scene and the builder live on; whatever an earlier
    // walk kept is there for the next one.
    DrawList Draw() {
        DrawList out;
        builder.Build(scene, out);
        return out;
    }

    Scene scene;
    BoxLooks looks;
    // Must stay declared after looks, which it is initialised from.
    DrawListBuilder builder{looks};
    GameObject* canvas;
    GameObject* bar;
    GameObject* panel;
    GameObject* list;
    RectMask* mask;
    GameObject* top;
    GameObject* badge;
    std::vector<GameObject*> icons, listed;
};

// Compares only the UI runs and vertices of the two lists. The sizes are checked first, so that
// the loop and the byte comparison stay within both.
bool SameUi(const DrawList& a, const DrawList& b) {
    if (a.uiRuns.size() != b.uiRuns.size() || a.uiVertices.size() != b.uiVertices.size())
        return false;
    for (std::size_t i = 0; i < a.uiRuns.size(); ++i) {
        const UiRun& x = a.uiRuns[i];
        const UiRun& y = b.uiRuns[i];
        // Masks clip the pieces themselves, so the vertices below carry them.
        if (x.kind != y.kind || x.first != y.first || x.count != y.count) return false;
    }
    // Byte for byte, without a tolerance: both boards go through the same steps with the same
    // numbers, so any difference counts.
    return std::memcmp(a.uiVertices.data(), b.uiVertices.data(),
                       a.uiVertices.size() * sizeof(UiVertex)) == 0;
}

// One change to a board. It runs on two separate boards, so it must reach objects through its
// argument alone; the name ends up in the test's name and has to be unique and free of spaces.
struct ChangeCase {
    const char* name;
    std::function<void(Board&)> change;
};
// GoogleTest finds this by argument lookup and prints the case by its name rather than as raw
// bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

// The same board changed after a walk and changed before any walk gives the same draw list:
// what the walk kept of the tree follows every change, and the change shows.
class UiDrawablesChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(UiDrawablesChangeTest, AWalkAfterTheChangeMatchesAFirstWalkOfTheChangedBoard) {
    Board walked;
    const DrawList before = walked.Draw();
    // The board has been walked once by now, so a kept tree that misses the change would show up
    // in the list called after.
    GetParam().change(walked);
    walked.scene.Step(0.02f);
    const DrawList after = walked.Draw();

    Board fresh;
    GetParam().change(fresh);
    fresh.scene.Step(0.02f);
    const DrawList expected = fresh.Draw();

    // Guards the check below: if the change left the picture as it was, a stale tree would pass
    // too.
    EXPECT_FALSE(SameUi(before, expected)) << "the change does not show";
    EXPECT_TRUE(SameUi(after, expected));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, UiDrawablesChangeTest,
    ::testing::Values(
        ChangeCase{"ImageAddedToAnObject", [](Board& b) { b.top->AddComponent<Image>(); }},
        ChangeCase{"ChildAddedToTheMaskedList",
                   [](Board& b) {
                       // Spans 15 to 55 by 60 to 100, wholly inside the list, so the mask does not
                       // hide the new icon.
                       b.Icon(&b.list->transform(), {15, 60});
                   }},
        ChangeCase{
            "IconMovedIntoTheMaskedList",
            [](Board& b) { b.icons[1]->transform().SetParent(&b.list->transform(), false); }},
        ChangeCase{"IconMovedToTheOtherCanvas",
                   [](Board& b) { b.icons[2]->transform().SetParent(&b.top->transform(), false); }},
        ChangeCase{"IconMovedOffEveryCanvas",
                   [](Board& b) { b.icons[0]->transform().SetParent(nullptr, false); }},
        ChangeCase{"IconDestroyed", [](Board& b) { b.scene.Destroy(b.icons[3]); }},
        ChangeCase{"ListDestroyed", [](Board& b) { b.scene.Destroy(b.list); }},
        ChangeCase{"ImageDestroyed",
                   [](Board& b) { b.scene.Destroy(b.listed[0]->GetComponent<Image>()); }},
        ChangeCase{"PanelHidden", [](Board& b) { b.panel->SetActive(false); }},
        ChangeCase{"ImageSwitchedOff",
                   [](Board& b) { b.badge->GetComponent<Image>()->SetEnabled(false); }},
        ChangeCase{"MaskSwitchedOff", [](Board& b) { b.mask->SetEnabled(false); }},
        ChangeCase{"MaskAddedToTheBar",
                   [](Board& b) {
                       // At its full width of 540 the bar would cut none of its icons. At 150 the
                       // mask cuts the third, which spans 140 to 180, and drops the fourth, which
                       // starts at 200.
                       b.bar->GetComponent<RectTransform>()->sizeDelta = {150, 80};
                       b.bar->AddComponent<RectMask>();
                   }},
        ChangeCase{"CanvasHidden", [](Board& b) { b.top->SetActive(false); }},
        ChangeCase{"ListMovedAndResized",
                   [](Board& b) {
                       b.list->GetComponent<RectTransform>()->SetAnchoredPosition({60, 80});
                       // The smaller mask cuts the second icon, which reaches (100, 80), at (90,
                       // 60) and leaves out those after it.
                       b.list->GetComponent<RectTransform>()->sizeDelta = {90, 60};
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// Frames that only move, recolour, hide or show things walk the trees already made; a change
// of the hierarchy makes them again once, at the next walk.
TEST(UiDrawablesTest, TreesAreMadeAgainOnlyAfterTheHierarchyChanged) {
    Board b;
    // The scene's own system, the one the walks use, so its counter can be read between draws.
    const UiDrawables& drawables = b.scene.System<UiDrawables>();
    b.Draw();
    const std::uint64_t made = drawables.builds();
    EXPECT_EQ(made, 2u);  // one for each canvas
    for (int frame = 0; frame < 5; ++frame) {
        b.icons[0]->GetComponent<RectTransform>()->SetAnchoredPosition({10.0f * frame, 10});
        b.badge->GetComponent<Image>()->color = Color{0.1f * frame, 0, 0, 1};
        // Even frames show the panel with the mask off, odd frames hide it with the mask on, so
        // from frame 1 both flip each time.
        b.panel->SetActive(frame % 2 == 0);
        b.mask->SetEnabled(frame % 2 == 1);
        b.scene.Step(0.02f);
        b.Draw();
    }
    EXPECT_EQ(drawables.builds(), made);

    b.Icon(&b.bar->transform(), {300, 10});
    EXPECT_EQ(drawables.builds(), made);  // nothing is made before it is walked
    // The first walk makes the trees of both canvases again, though the new icon is on one of
    // them: 2 builds become 4. The second walk finds nothing changed and adds none.
    b.Draw();
    b.Draw();
    EXPECT_EQ(drawables.builds(), made + 2);
}

}  // namespace
}  // namespace gf
