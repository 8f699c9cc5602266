// The lens over the biggest shipped farm: shown closer than whole so every cell takes a finger,
// moved by two fingers, the wheel and the right button, never past the field's edge, and one
// finger of a two-finger gesture plants nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "assembly/SceneBuilder.h"
#include "content/ContentReader.h"
#include "core/GameController.h"
#include "crops/ItemController.h"
#include "grid/Map.h"
#include "grid/MapCell.h"
#include "grid/MapCellGroup.h"
#include "hud/FieldLens.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "support/TempDataFolder.h"

namespace gf {
namespace {

class FieldLensTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::SetSize(540, 960);
        content_ = ContentReader::ReadFile(GRILLFIELD_SOURCE_DIR "/content/game.json");
        // The biggest farm first.
        content_.levelOrder = {"Grill Heaven"};
        game_ = SceneBuilder::Load(scene_, content_);
        Step(3);
        lens_ = game_->lens.get();
        ASSERT_NE(lens_, nullptr);
        ASSERT_NE(game_->map.get(), nullptr);
    }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) scene_.Step(1.0f / 60.0f);
    }

    // The smallest side of any cell on the screen, and the field's box there.
    float SmallestCell() const {
        const Camera* camera = Camera::main();
        float smallest = 1e9f;
        for (const Ref<MapCell>& ref : game_->map->Cells()) {
            const Vector3 c = ref->transform().position();
            const Vector3 a = camera->WorldToScreenPoint(c - Vector3{0.47f, 0, 0.47f});
            const Vector3 b = camera->WorldToScreenPoint(c + Vector3{0.47f, 0, 0.47f});
            smallest = std::min({smallest, std::fabs(b.x - a.x), std::fabs(b.y - a.y)});
        }
        return smallest;
    }
    Vector2 ScreenOf(Coord cell) const {
        const Vector3 p = Camera::main()->WorldToScreenPoint(
            game_->map->GetMapCellAtCoord(cell)->transform().position());
        return {p.x, p.y};
    }

    TempDataFolder data_;
    GameContent content_;
    Scene scene_;
    std::shared_ptr<GameScene> game_;
    FieldLens* lens_ = nullptr;
};

TEST_F(FieldLensTest, ABigFarmIsShownCloserSoEveryCellTakesAFinger) {
    EXPECT_GT(lens_->CloserThanFit(), 1.2f);
    // 0.94 of a cell's 48 pixels, the part inside its gap.
    EXPECT_GE(SmallestCell(), 44.0f);
    // The open plot at the near left corner is in sight.
    const Vector2 home = ScreenOf(Coord(0, 0));
    EXPECT_GT(home.x, 0);
    EXPECT_GT(home.y, 0);
}

TEST_F(FieldLensTest, TwoFingersPinchAndPanAndTheFirstFingerPlantsNothing) {
    game_->catalogue->SelectItem(game_->catalogue->Items().front().get());
    const Vector2 before = ScreenOf(Coord(0, 0));
    const Vector2 start0 = ScreenOf(Coord(1, 1));
    Input::FeedTouchDown(1, {start0.x + 10, start0.y + 200});
    Input::FeedTouchDown(0, start0);
    Step(1);
    // Apart (zoom in) and both along to the right (the field follows the fingers).
    Input::FeedTouchMove(0, {start0.x - 40 + 30, start0.y});
    Input::FeedTouchMove(1, {start0.x + 50 + 30, start0.y + 240});
    Step(1);
    EXPECT_GT(lens_->ExtraZoom(), 1.05f);
    Input::FeedTouchMove(0, {start0.x - 40 + 60, start0.y});
    Input::FeedTouchMove(1, {start0.x + 50 + 60, start0.y + 240});
    Step(1);
    Input::FeedTouchUp(1, {start0.x + 110, start0.y + 240});
    Input::FeedTouchUp(0, {start0.x + 20, start0.y});
    Step(2);
    EXPECT_NE(ScreenOf(Coord(0, 0)).x, before.x);
    int planted = 0;
    for (const Ref<MapCell>& cell : game_->map->Cells())
        if (cell->CellType() == CellType::Filled) ++planted;
    EXPECT_EQ(planted, 0);
    // One finger after the gesture plants again.
    const Vector2 at = ScreenOf(Coord(0, 0));
    Input::FeedTouchDown(0, at);
    Step(1);
    Input::FeedTouchUp(0, at);
    Step(1);
    EXPECT_EQ(game_->map->GetMapCellAtCoord(Coord(0, 0))->CellType(), CellType::Filled);
}

TEST_F(FieldLensTest, TheWheelZoomsTheRightButtonPansAndTheViewStopsAtTheEdge) {
    Input::FeedMouseScroll(2);
    Step(1);
    EXPECT_NEAR(lens_->ExtraZoom(), 1.21f, 0.01f);
    Input::FeedMouseScroll(-50);
    Step(1);
    EXPECT_EQ(lens_->ExtraZoom(), 1.0f);  // never smaller than the default view

    // A long right-button drag to the left shows the far right of the field, and no further.
    Input::FeedMouseMove({500, 500});
    Input::FeedMouseDown(1, {500, 500});
    Step(1);
    for (int i = 0; i < 20; ++i) {
        Input::FeedMouseMove({500.0f - 100.0f * static_cast<float>(i + 1), 500});
        Step(1);
    }
    Input::FeedMouseUp(1, {-1500, 500});
    Step(1);
    const Vector2 farRight = ScreenOf(Coord(0, 11));
    const float cell = farRight.x - ScreenOf(Coord(0, 10)).x;
    Vector2 lo, hi;
    game_->fieldFrame->GetWorldRect(lo, hi);
    // The field's right edge, and past it the strip of yard, end at the frame's edge.
    EXPECT_LT(farRight.x, hi.x);
    EXPECT_NEAR(farRight.x + cell * (0.5f + lens_->yardMargin), hi.x, cell * 0.5f);
    // Dragged back the other way at once: the view did not wind up past the edge.
    Input::FeedMouseDown(1, {100, 500});
    Step(1);
    Input::FeedMouseMove({160, 500});
    Step(1);
    Input::FeedMouseUp(1, {160, 500});
    Step(1);
    EXPECT_GT(ScreenOf(Coord(0, 11)).x, farRight.x + 30);
}

// Turned sideways, the field is framed under the top bar with the orders button in its corner:
// every plot's price tag, as it comes on offer, stands clear of the panels where it can be tapped.
TEST_F(FieldLensTest, EveryTagOnOfferStaysWhereItCanBeTappedOnATurnedScreen) {
    Screen::SetSize(844, 390);
    Step(3);
    Vector2 lo, hi;
    game_->tagFrame->GetWorldRect(lo, hi);
    int offered = 0;
    for (int round = 0; round < 20; ++round) {
        MapCellGroup* offer = nullptr;
        for (const Ref<MapCellGroup>& group : game_->map->_cellGroups)
            if (group->_unlockButton && group->_unlockButton->gameObject().activeSelf())
                offer = group.get();
        if (!offer) break;
        ++offered;
        Vector2 tagLo, tagHi;
        offer->_unlockButton->gameObject().GetComponent<RectTransform>()->GetWorldRect(tagLo,
                                                                                       tagHi);
        EXPECT_GE(tagLo.x, lo.x) << offer->gameObject().name;
        EXPECT_GE(tagLo.y, lo.y) << offer->gameObject().name;
        EXPECT_LE(tagHi.x, hi.x) << offer->gameObject().name;
        EXPECT_LE(tagHi.y, hi.y) << offer->gameObject().name;
        offer->UnlockCells(false, false);
        Step(3);
    }
    EXPECT_EQ(offered, 11);
}

// A farm at a screen size, as it opens.
class FramedFarmTest : public ::testing::Test {
  protected:
    void Open(const std::string& farm, int width, int height) {
        game_.reset();
        scene_ = std::make_unique<Scene>();
        Screen::SetSize(width, height);
        content_ = ContentReader::ReadFile(GRILLFIELD_SOURCE_DIR "/content/game.json");
        content_.levelOrder = {farm};
        game_ = SceneBuilder::Load(*scene_, content_);
        for (int i = 0; i < 40; ++i) scene_->Step(1.0f / 60.0f);
        ASSERT_NE(game_->lens.get(), nullptr);
    }
    // Where a world point lands on the screen, and whether that is inside the field's frame.
    bool InFrame(Vector3 world) const {
        const Vector3 p = Camera::main()->WorldToScreenPoint(world);
        Vector2 lo, hi;
        game_->fieldFrame->GetWorldRect(lo, hi);
        return p.z > 0 && p.x > lo.x && p.x < hi.x && p.y > lo.y && p.y < hi.y;
    }

    TempDataFolder data_;
    GameContent content_;
    std::unique_ptr<Scene> scene_;
    std::shared_ptr<GameScene> game_;
};

// A frame wider than the field seen from above tilts the view towards the horizon until the
// field fills it, and the main camera and the overview's virtual camera go there together; a
// phone's tall frame keeps the authored overview.
TEST_F(FramedFarmTest, AWideFrameTiltsTheOverviewUntilTheFieldFillsIt) {
    struct Case {
        int width, height;
        bool tilted;
    };
    for (const Case c : {Case{390, 844, false}, Case{768, 1024, true}}) {
        Open("Backyard", c.width, c.height);
        FieldLens& lens = *game_->lens;
        const std::string at = std::to_string(c.width) + "x" + std::to_string(c.height);
        if (c.tilted) {
            EXPECT_LT(lens.Pitch(), lens.viewAngles.x - 5) << at << " at " << lens.Pitch();
            EXPECT_GE(lens.Pitch(), lens.flattestPitch) << at;
        } else {
            EXPECT_EQ(lens.Pitch(), lens.viewAngles.x) << at;
        }
        const Transform& view = game_->fieldView->transform();
        const Transform& camera = game_->mainCamera->transform();
        EXPECT_NEAR(view.eulerAngles().x, lens.Pitch(), 0.01f) << at;
        EXPECT_NEAR((camera.position() - view.position()).Length(), 0, 1e-3f) << at;
        // Still looking at the field's middle, from as far as the authored overview.
        const Vector3 middle = Camera::main()->WorldToScreenPoint({0, 0, 0});
        Vector2 lo, hi;
        game_->fieldFrame->GetWorldRect(lo, hi);
        EXPECT_NEAR(middle.x, (lo.x + hi.x) * 0.5f, 2) << at;
        EXPECT_NEAR((view.position()).Length(), lens.viewPosition.Length(), 1e-2f) << at;
        // The near and far corners of the grates lie inside the frame: the field shows whole.
        for (Vector3 corner : {lens.boundsMin, Vector3{lens.boundsMax.x, 0, lens.boundsMax.z}})
            EXPECT_TRUE(InFrame(corner)) << at;
    }
}

// A big farm opens close on its first plots with a strip of its yard before the grill or at its
// sides, where its props stand: the place is in the picture from the start.
TEST_F(FramedFarmTest, ABigFarmShowsItsPropsByThePlotsInPlay) {
    struct Case {
        const char* farm;
        int width, height;
    };
    // The deep Smokehouse is seen whole across a phone, edge to edge: its yard shows from the
    // wider screens on.
    const Case cases[] = {{"Ranch", 390, 844},        {"Ranch", 540, 960},
                          {"Grill Heaven", 390, 844}, {"Grill Heaven", 540, 960},
                          {"Smokehouse", 540, 960},   {"Smokehouse", 768, 1024}};
    for (const Case& c : cases) {
        Open(c.farm, c.width, c.height);
        const std::string at =
            std::string(c.farm) + " " + std::to_string(c.width) + "x" + std::to_string(c.height);
        // The top of a prop (a table's plates, a barrel's lid, the firewood) is what shows.
        std::vector<std::string> seen;
        for (const char* name : {"Prop table", "Prop barrel", "Prop logs", "Prop fence"}) {
            const GameObject* prop = scene_->Find(name);
            if (!prop) continue;
            const Transform& t = prop->transform();
            if (InFrame(t.position() + Vector3{0, t.lossyScale().y * 0.8f, 0}))
                seen.push_back(name);
        }
        EXPECT_FALSE(seen.empty()) << at << " shows no prop";
        // and the open plot's near rows are in sight with it.
        EXPECT_TRUE(InFrame(game_->map->GetMapCellAtCoord(Coord(0, 1))->transform().position()))
            << at;
    }
}

}  // namespace
}  // namespace gf
