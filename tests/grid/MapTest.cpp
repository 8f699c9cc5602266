#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/GameController.h"
#include "core/MapCellData.h"
#include "crops/Harvester.h"
#include "crops/Item.h"
#include "crops/ItemController.h"
#include "crops/ItemObject.h"
#include "grid/Map.h"
#include "grid/MapCell.h"
#include "grid/MapCellGroup.h"
#include "platform/render.h"
#include "support/FieldScene.h"
#include "support/TempDataFolder.h"

namespace gf {
namespace {

std::vector<Coord> UsedCells(const ItemObject& crop) {
    return {crop.UsedCells()->begin(), crop.UsedCells()->end()};
}

// The whole field, unlocked, rows 0..rows-1 and columns 0..columns-1.
FieldLayout OpenField(int rows, int columns, std::vector<CropKindLayout> kinds) {
    FieldLayout layout;
    layout.plots = {PlotLayout{Coord(0, 0), Coord(rows - 1, columns - 1), false, 0}};
    layout.kinds = std::move(kinds);
    return layout;
}

class MapTest : public ::testing::Test {
  protected:
    TempDataFolder dataFolder;
};

TEST_F(MapTest, FootprintRunsRowByRowFromTheStartCell) {
    EXPECT_EQ(Map::GetFootprint(Coord(1, 1), Coord(2, 3)),
              (std::vector<Coord>{{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}}));
    EXPECT_EQ(Map::GetFootprint(Coord(4, 0), Coord(1, 1)), (std::vector<Coord>{{4, 0}}));

    // A planted crop covers and records exactly that footprint, in that order.
    FieldScene field(OpenField(4, 5, {{"Ribs", Coord(2, 3), 10, 10, 20}}));
    field.Settle();
    field.SetMoney(100);
    field.TapKind("Ribs");
    field.Drag({{1, 1}});
    ItemObject* crop = field.CropAt(1, 1);
    ASSERT_NE(crop, nullptr);
    EXPECT_EQ(UsedCells(*crop), Map::GetFootprint(Coord(1, 1), Coord(2, 3)));
    for (Coord c : Map::GetFootprint(Coord(1, 1), Coord(2, 3))) {
        EXPECT_EQ(field.CropAt(c.Row, c.Column), crop);
        EXPECT_EQ(field.Cell(c.Row, c.Column)->CellType(), CellType::Filled);
    }
    EXPECT_EQ(field.CropAt(0, 1), nullptr);
    EXPECT_EQ(field.CropAt(1, 4), nullptr);
}

TEST_F(MapTest, RegistryLimitsAndLookup) {
    Scene scene;
    GameObject* root = scene.CreateGameObject("Field");
    Map* map = root->AddComponent<Map>();
    EXPECT_EQ(map->RowLimit(), 0);
    EXPECT_EQ(map->ColumnLimit(), 0);
    EXPECT_TRUE(map->IsMapEmpty());

    GameObject* plotObject = scene.CreateGameObject("Plot", &root->transform());
    plotObject->AddComponent<MapCellGroup>();
    auto addCell = [&](Coord c) {
        GameObject* go = scene.CreateGameObject("Cell", &plotObject->transform());
        auto* cell = go->AddComponent<MapCell>();
        cell->_coord = c;
        return cell;
    };
    {
        ScopedLogCapture log;  // bare cells without a mesh or a game controller complain
        MapCell* first = addCell(Coord(2, 0));
        MapCell* second = addCell(Coord(0, 5));
        MapCell* twin = addCell(Coord(2, 0));
        scene.Step(0.016f);

        // Each limit is the largest of its own component, possibly from different cells.
        EXPECT_EQ(map->RowLimit(), 2);
        EXPECT_EQ(map->ColumnLimit(), 5);
        EXPECT_EQ(map->Cells().size(), 3u);
        EXPECT_EQ(map->GetMapCellAtCoord(Coord(0, 5)), second);
        // Two cells on one coordinate: the one registered first answers.
        EXPECT_EQ(map->GetMapCellAtCoord(Coord(2, 0)), first);
        EXPECT_NE(map->GetMapCellAtCoord(Coord(2, 0)), twin);
        // A hole finds nothing, and the footprint test treats it as no free cell.
        EXPECT_EQ(map->GetMapCellAtCoord(Coord(1, 1)), nullptr);
        EXPECT_EQ(map->GetMapCellAtCoord(Coord(-1, 0)), nullptr);
        EXPECT_FALSE(map->CheckForFilledCells({Coord(1, 1)}));
        EXPECT_TRUE(map->CheckForFilledCells({Coord(0, 5), Coord(2, 0)}));
    }
}

TEST_F(MapTest, BoundsAreInclusiveOnBothLimits) {
    FieldScene field(OpenField(5, 5, {}));
    field.Settle();
    ASSERT_EQ(field.map->RowLimit(), 4);
    ASSERT_EQ(field.map->ColumnLimit(), 4);
    struct Case {
        std::vector<Coord> coords;
        bool inside;
    };
    const std::vector<Case> cases = {
        {{}, true},
        {{{0, 0}, {4, 4}}, true},
        {{{3, 0}, {4, 0}}, true},
        {{{4, 0}, {5, 0}}, false},
        {{{0, 4}, {0, 5}}, false},
        {{{-1, 0}}, false},
        {{{0, -1}}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(field.map->CheckForMapBounds(c.coords), c.inside)
            << "first coordinate " << (c.coords.empty() ? -1 : c.coords.front().Row);
    }
}

// The surfaces that are red after a flash has run for a moment.
std::set<std::pair<int, int>> Flashing(FieldScene& field, int rows, int columns) {
    std::set<std::pair<int, int>> out;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            if (field.Cell(r, c)->ErrorAnimation().IsActive()) out.insert({r, c});
    return out;
}

TEST_F(MapTest, AFootprintOverALockedCellOrOffTheGridIsRefusedAndOnlyItsFreeCellsFlash) {
    FieldLayout layout;
    layout.plots = {PlotLayout{Coord(0, 0), Coord(4, 1), false, 0},
                    PlotLayout{Coord(0, 2), Coord(4, 3), true, 100}};
    layout.kinds = {{"Steak", Coord(2, 2), 10, 10, 20}};
    FieldScene field(layout);
    field.Settle();
    field.SetMoney(50);
    field.TapKind("Steak");
    ASSERT_EQ(field.Cell(0, 2)->CellType(), CellType::Locked);
    const int cellEntries = field.game->GetGameData()->MapCells->Count();

    // (0,1) (0,2) (1,1) (1,2): two of them locked.
    field.Drag({{0, 1}});
    EXPECT_EQ(Flashing(field, 5, 4), (std::set<std::pair<int, int>>{{0, 1}, {1, 1}}));
    field.Step(60);  // the first flash runs out
    // (4,0) (4,1) (5,0) (5,1): the last row is off the field.
    field.Drag({{4, 0}});
    EXPECT_EQ(Flashing(field, 5, 4), (std::set<std::pair<int, int>>{{4, 0}, {4, 1}}));

    // Refused: nothing paid, made or written.
    EXPECT_EQ(field.Money(), 50);
    EXPECT_TRUE(field.Crops().empty());
    EXPECT_EQ(field.game->GetGameData()->ItemObjects->Count(), 0);
    EXPECT_EQ(field.game->GetGameData()->MapCells->Count(), cellEntries);
    EXPECT_EQ(field.Cell(0, 1)->CellType(), CellType::Empty);
    EXPECT_EQ(field.Cell(0, 2)->CellType(), CellType::Locked);

    // The flash turns the cell's own surface red, then back to its own colour (never black);
    // the cell next to it is untouched.
    field.Step(10, 0.02f);  // 0.2 s of the 0.25 s first half
    Color flashed = field.Cell(4, 1)->UnlockedMaterial()->color();
    EXPECT_GT(flashed.r, 0.9f);
    EXPECT_LT(flashed.g, 0.1f);
    EXPECT_EQ(field.Cell(3, 1)->UnlockedMaterial()->color(), Color::White());
    field.Step(30, 0.02f);
    EXPECT_EQ(field.Cell(4, 1)->UnlockedMaterial()->color(), Color::White());
}

// A wider cut started on a free cell whose footprint runs over a crop already there is
// refused: the crop keeps its cells, nothing is paid, and only the free cells flash.
TEST_F(MapTest, AWiderCutOverAnotherCropFromAFreeFirstCellIsRefused) {
    struct Case {
        const char* what;
        Coord start;  // free, with the patty at (1, 2) inside the footprint
        Coord size;
    };
    const Case cases[] = {
        {"a sausage reaching right onto it", Coord(1, 1), Coord(1, 2)},
        {"ribs reaching down onto it", Coord(0, 2), Coord(2, 1)},
        {"a square over it at its far corner", Coord(0, 1), Coord(2, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FieldLayout layout =
            OpenField(3, 4, {{"Patty", Coord(1, 1), 5, 10, 20}, {"Steak", c.size, 10, 10, 20}});
        layout.prepare = [](GameController& game) { game.autoSave = false; };
        FieldScene field(layout);
        field.Settle();
        field.SetMoney(100);
        field.TapKind("Patty");
        field.Press({1, 2});
        ItemObject* patty = field.CropAt(1, 2);
        ASSERT_NE(patty, nullptr);
        ASSERT_EQ(field.Money(), 95);
        field.TapKind("Steak");
        field.Press(c.start);
        EXPECT_EQ(field.Money(), 95);
        EXPECT_EQ(field.Crops().size(), 1u);
        EXPECT_EQ(field.CropAt(1, 2), patty);
        EXPECT_EQ(UsedCells(*patty), (std::vector<Coord>{{1, 2}}));
        EXPECT_EQ(field.Cell(c.start.Row, c.start.Column)->CellType(), CellType::Empty);
    }
}

// Each plot is priced from its own entry of the list, the first plot too when it is for sale.
TEST_F(MapTest, EveryPlotGetsItsOwnPriceTheFirstIncludedWhenLocked) {
    FieldLayout layout;
    layout.plots = {PlotLayout{Coord(0, 0), Coord(0, 1), true, 1},
                    PlotLayout{Coord(1, 0), Coord(1, 1), true, 2},
                    PlotLayout{Coord(2, 0), Coord(2, 1), false, 3}};
    layout.kinds = {{"Patty", Coord(1, 1), 5, 10, 20}};
    layout.listPricesFromPlots = false;
    layout.prices = {70, 80, 90};
    FieldScene field(layout);
    field.Settle();
    ASSERT_EQ(field.plots.size(), 3u);
    EXPECT_EQ(field.plots[0]->_unlockPrice, 70);
    EXPECT_EQ(field.plots[1]->_unlockPrice, 80);
    EXPECT_EQ(field.plots[2]->_unlockPrice, 90);
    // The first plot is the next for sale, at its own price.
    field.SetMoney(69);
    field.plots[0]->_unlockButton->Click();
    EXPECT_FALSE(field.plots[0]->IsUnlocked());
    field.SetMoney(75);
    field.plots[0]->_unlockButton->Click();
    EXPECT_TRUE(field.plots[0]->IsUnlocked());
    EXPECT_EQ(field.Money(), 5);
}

TEST_F(MapTest, ANewFlashReplacesAFirstHalfThatStillRuns) {
    FieldScene field(OpenField(2, 2, {}));
    field.Settle();
    MapCell* cell = field.Cell(0, 0);
    cell->PlayErrorAnimation();
    Tween first = cell->ErrorAnimation();
    field.Step(5, 0.02f);
    cell->PlayErrorAnimation();
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(cell->ErrorAnimation().IsActive());
    EXPECT_FALSE(cell->ErrorAnimation() == first);
    field.Step(40, 0.02f);
    // Caught half red, the second flash still ends on the surface's own colour.
    EXPECT_EQ(cell->UnlockedMaterial()->color(), Color::White());
}

TEST_F(MapTest, DraggingPlantsWhereverTheWholeFootprintFitsUntilTheMoneyRunsOut) {
    FieldScene field(OpenField(4, 8, {{"Steak", Coord(2, 2), 10, 10, 20}}));
    field.Settle();
    field.SetMoney(25);
    field.TapKind("Steak");

    // Along row 0: plants at 0, refuses 1 (overlap), plants at 2, refuses 3, then money is 5.
    field.Drag({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}});
    EXPECT_EQ(field.Money(), 5);
    ASSERT_EQ(field.Crops().size(), 2u);
    ItemObject* left = field.CropAt(0, 0);
    ItemObject* right = field.CropAt(0, 2);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_NE(left, right);
    EXPECT_EQ(UsedCells(*left), (std::vector<Coord>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
    EXPECT_EQ(UsedCells(*right), (std::vector<Coord>{{0, 2}, {0, 3}, {1, 2}, {1, 3}}));
    EXPECT_EQ(field.CropAt(0, 4), nullptr);
    // Too little money refuses without a flash.
    EXPECT_FALSE(field.Cell(0, 4)->ErrorAnimation().IsActive());
    // Each crop is saved under its start cell; each covered cell saved as filled.
    auto* data = field.game->GetGameData();
    EXPECT_TRUE(data->ItemObjects->Contains(Coord(0, 0)));
    EXPECT_TRUE(data->ItemObjects->Contains(Coord(0, 2)));
    EXPECT_EQ(data->ItemObjects->Count(), 2);
    EXPECT_EQ((*data->MapCells->Find(Coord(1, 3)))->CellType, CellType::Filled);
    EXPECT_EQ(field.EffectCount("Plant"), 8);  // one per filled cell
    // Planted crops go under the authored holder, on their start cell.
    EXPECT_EQ(right->transform().parent(), &field.plantedParent->transform());
    EXPECT_EQ(right->transform().position(), field.Cell(0, 2)->transform().position());
}

TEST_F(MapTest, APressOnAReadyCropHarvestsItEvenWithAKindSelected) {
    FieldScene field(OpenField(3, 3, {{"Patty", Coord(1, 1), 10, 1, 20}}));
    field.Settle();
    field.SetMoney(100);
    field.TapKind("Patty");
    field.Drag({{1, 1}});
    ItemObject* crop = field.CropAt(1, 1);
    ASSERT_NE(crop, nullptr);
    field.Step(70, 1.0f / 60);  // past the growing time of 1 s
    ASSERT_EQ(crop->Status(), ItemStatus::ReadyForHarvest);
    ASSERT_NE(field.catalogue->SelectedItem(), nullptr);

    // A held pointer coming onto it with a kind selected leaves it alone.
    field.Cell(1, 1)->OnPointerEnter();
    EXPECT_EQ(crop->Status(), ItemStatus::ReadyForHarvest);

    field.Press({1, 1});
    EXPECT_EQ(field.catalogue->SelectedItem(), nullptr);
    EXPECT_TRUE(field.harvester->HarvestMode());
    EXPECT_EQ(field.Cell(1, 1)->CellType(), CellType::Empty);
    EXPECT_EQ(field.CropAt(1, 1), nullptr);
    EXPECT_FALSE(field.game->GetGameData()->ItemObjects->Contains(Coord(1, 1)));
    EXPECT_EQ((*field.game->GetGameData()->MapCells->Find(Coord(1, 1)))->CellType, CellType::Empty);
}

TEST_F(MapTest, WithTheTongsOnADragOverFreeCellsPlantsTheCutChosenLast) {
    FieldScene field(OpenField(3, 3, {{"Patty", Coord(1, 1), 10, 1, 20}}));
    field.Settle();
    field.SetMoney(100);
    field.TapKind("Patty");
    field.Drag({{0, 0}});
    field.Step(70, 1.0f / 60);
    ASSERT_EQ(field.CropAt(0, 0)->Status(), ItemStatus::ReadyForHarvest);
    // The tap that collects the cut turns the tongs on...
    field.Press({0, 0});
    ASSERT_TRUE(field.harvester->HarvestMode());
    ASSERT_EQ(field.catalogue->SelectedItem(), nullptr);
    // ...and the next drag over free cells plants the same cut again, with the cut chosen.
    field.Drag({{1, 1}, {1, 2}});
    EXPECT_NE(field.CropAt(1, 1), nullptr);
    EXPECT_NE(field.CropAt(1, 2), nullptr);
    EXPECT_FALSE(field.harvester->HarvestMode());
    ASSERT_NE(field.catalogue->SelectedItem(), nullptr);
    EXPECT_TRUE(field.catalogue->SelectedItem()->IsSelected());

    // Without the money for it, the tongs stay on and nothing is planted.
    field.harvester->SetHarvestMode(true);
    field.SetMoney(5);
    field.Drag({{2, 0}});
    EXPECT_EQ(field.CropAt(2, 0), nullptr);
    EXPECT_TRUE(field.harvester->HarvestMode());
}

TEST_F(MapTest, AGrowingCropIsNeverHarvestedFromTheField) {
    FieldScene field(OpenField(2, 2, {{"Patty", Coord(1, 1), 10, 10, 20}}));
    field.Settle();
    field.SetMoney(100);
    field.TapKind("Patty");
    field.Drag({{0, 0}});
    field.harvester->SetHarvestMode(true);
    field.Press({0, 0});
    ASSERT_NE(field.CropAt(0, 0), nullptr);
    EXPECT_EQ(field.CropAt(0, 0)->Status(), ItemStatus::Growing);
}

TEST_F(MapTest, ATwoByTwoCropIsFreedInOnePassAndHarvestedOnce) {
    FieldScene field(OpenField(3, 3, {{"Steak", Coord(2, 2), 10, 1, 20}}));
    field.Settle();
    field.SetMoney(100);
    field.TapKind("Steak");
    field.Drag({{1, 1}});
    ItemObject* crop = field.CropAt(2, 2);
    ASSERT_NE(crop, nullptr);
    field.Step(70, 1.0f / 60);
    ASSERT_EQ(crop->Status(), ItemStatus::ReadyForHarvest);

    // Pressed on its last cell; the pass runs over every cell before the frame goes on.
    field.Cell(2, 2)->OnPointerEnter();
    field.Cell(2, 2)->OnPointerDown();
    for (Coord c : Map::GetFootprint(Coord(1, 1), Coord(2, 2))) {
        EXPECT_EQ(field.Cell(c.Row, c.Column)->CellType(), CellType::Empty);
        EXPECT_EQ(field.CropAt(c.Row, c.Column), nullptr);
        EXPECT_FALSE(field.Cell(c.Row, c.Column)->_smokeParticle->IsPlaying());
    }
    EXPECT_EQ(crop->Status(), ItemStatus::AlreadyHarvested);
    EXPECT_EQ(field.EffectCount("Harvest"), 1);
    EXPECT_EQ(field.game->GetGameData()->ItemObjects->Count(), 0);

    // A drag with the harvest tool on over ready crops harvests each of them.
    field.TapKind("Steak");
    field.Drag({{0, 0}});
    field.Step(70, 1.0f / 60);
    field.harvester->SetHarvestMode(true);
    field.Cell(1, 1)->OnPointerEnter();
    EXPECT_EQ(field.CropAt(0, 0), nullptr);
}

TEST_F(MapTest, AnEmptyFieldTopsTheMoneyUpToTheCheapestKind) {
    FieldScene field(
        OpenField(2, 2, {{"Steak", Coord(2, 2), 30, 10, 20}, {"Patty", Coord(1, 1), 10, 10, 20}}));
    field.Settle();
    field.SetMoney(3);
    field.game->AddMoney(1);
    EXPECT_EQ(field.Money(), 10);

    // Paying the cheapest on an empty field: the field still counts as empty while paying.
    field.TapKind("Patty");
    field.Drag({{0, 0}});
    ASSERT_NE(field.CropAt(0, 0), nullptr);
    EXPECT_EQ(field.Money(), 10);

    // With a crop on the field the money may stay short.
    field.game->SpendMoney(8);
    EXPECT_EQ(field.Money(), 2);
}

TEST_F(MapTest, AMapDestroyedWithItsLevelStopsListeningToMoney) {
    FieldScene field(OpenField(2, 2, {{"Patty", Coord(1, 1), 10, 10, 20}}));
    field.Settle();
    const std::size_t before = field.game->onMoneyChanged.ListenerCount();
    field.scene().Destroy(&field.map->gameObject());
    field.Step();
    EXPECT_EQ(field.game->onMoneyChanged.ListenerCount(), before - 1);
    field.SetMoney(0);
    field.game->AddMoney(1);
    EXPECT_EQ(field.Money(), 1);
}

// The map and each plot count their filled cells as the cells change, and a harvest clears
// exactly the cells of the crop it harvests.
TEST_F(MapTest, FilledCountsFollowPlantingAndHarvestsClearOnlyTheCropsOwnCells) {
    FieldLayout layout;
    layout.plots = {PlotLayout{Coord(0, 0), Coord(1, 3), false, 0},
                    PlotLayout{Coord(2, 0), Coord(3, 3), true, 100}};
    layout.kinds = {{"MeatSquare", Coord(2, 2), 10, 5, 20}};
    FieldScene field(layout);
    field.Settle();
    field.SetMoney(1000);
    MapCellGroup* home = field.plots.at(0);
    MapCellGroup* locked = field.plots.at(1);
    EXPECT_TRUE(field.map->IsMapEmpty());
    EXPECT_FALSE(home->IsFullyFilled());
    EXPECT_FALSE(locked->IsFullyFilled());

    field.TapKind("MeatSquare");
    field.Drag({Coord(0, 0)});
    ItemObject* left = field.CropAt(0, 0);
    ASSERT_NE(left, nullptr);
    EXPECT_FALSE(field.map->IsMapEmpty());
    EXPECT_FALSE(home->IsFullyFilled());
    field.Drag({Coord(0, 2)});
    ItemObject* right = field.CropAt(0, 2);
    ASSERT_NE(right, nullptr);
    EXPECT_TRUE(home->IsFullyFilled());
    EXPECT_FALSE(locked->IsFullyFilled());
    // A filled cell that goes away is counted no longer, filled or not.
    MapCell* gone = field.Cell(1, 3);
    field.scene().Destroy(&gone->gameObject());
    field.Step();
    EXPECT_TRUE(home->IsFullyFilled());

    field.Step(80, 0.1f);  // both ripe
    ASSERT_EQ(left->Status(), ItemStatus::ReadyForHarvest);
    field.map->CheckAndClearMapCells(left);
    EXPECT_EQ(left->Status(), ItemStatus::AlreadyHarvested);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
            if (r != 1 || c != 3) {
                EXPECT_EQ(field.Cell(r, c)->CellType(), c < 2 ? CellType::Empty : CellType::Filled)
                    << r << "," << c;
            }
    EXPECT_EQ(right->Status(), ItemStatus::ReadyForHarvest);
    EXPECT_FALSE(home->IsFullyFilled());
    EXPECT_FALSE(field.map->IsMapEmpty());
    field.map->CheckAndClearMapCells(right);
    EXPECT_TRUE(field.map->IsMapEmpty());
}

}  // namespace
}  // namespace gf
