/*
 * Runs map cells inside a small 2x2 field and checks the state and surface a cell takes from the
 * saved data, what locking and unlocking write back, and when the map counts as empty. TwoByTwo
 * builds the layout, and its hook puts saved entries into the game data before the cells read
 * them. The tests then step or settle the field first, and compare the live cells with the entries
 * in MapCells.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/GameController.h"
#include "core/MapCellData.h"
#include "grid/Map.h"
#include "grid/MapCell.h"
#include "grid/MapCellGroup.h"
#include "platform/render.h"
#include "support/FieldScene.h"
#include "support/TempDataFolder.h"

namespace gf {
namespace {

// gtest builds a new fixture object for each test, so each has a TempDataFolder that exists before
// its body runs and goes away after it.
class MapCellTest : public ::testing::Test {
  protected:
    TempDataFolder dataFolder;
};

FieldLayout TwoByTwo(std::function<void(GameController&)> prepare = {}) {
    FieldLayout layout;
    layout.plots = {PlotLayout{Coord(0, 0), Coord(1, 1), false, 0}};
    layout.kinds = {{"Patty", Coord(1, 1), 10, 10, 20}};
    // The hook outlives this call, so it captures prepare by value. The test's own part runs last,
    // and is skipped when empty because calling an empty std::function throws.
    layout.prepare = [prepare](GameController& game) {
        game.autoSave = false;
        if (prepare) prepare(game);
    };
    return layout;
}

MaterialRef Surface(MapCell* cell) {
    return cell->_cellMesh->materials()[2];
}

TEST_F(MapCellTest, EachCellHasItsOwnSurfaceAndRestoresItsSavedState) {
    struct Case {
        const char* name;
        std::shared_ptr<MapCellData> entry;
        CellType state;
        bool lockedLook;
    };
    // A missing entry and a number outside the enum, such as 7, must both come out as Empty.
    const Case cases[] = {
        {"no entry", nullptr, CellType::Empty, false},
        {"empty", std::make_shared<MapCellData>(CellType::Empty), CellType::Empty, false},
        {"filled", std::make_shared<MapCellData>(CellType::Filled), CellType::Filled, false},
        {"locked", std::make_shared<MapCellData>(CellType::Locked), CellType::Locked, true},
        {"not a state", std::make_shared<MapCellData>(static_cast<CellType>(7)), CellType::Empty,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FieldScene field(TwoByTwo([&](GameController& game) {
            if (c.entry) game.GetGameData()->MapCells->Set(Coord(1, 0), c.entry);
        }));
        field.Step();
        MapCell* cell = field.Cell(1, 0);
        EXPECT_EQ(cell->CellType(), c.state);
        EXPECT_EQ(Surface(cell), c.lockedLook ? field.lockedMaterial : cell->UnlockedMaterial());
        // The surface is this cell's own copy of the shared asset, no other cell's.
        EXPECT_NE(cell->UnlockedMaterial(), field.Cell(0, 0)->UnlockedMaterial());
        EXPECT_EQ(cell->UnlockedMaterial()->name, "Grass");
    }
}

TEST_F(MapCellTest, LockingWritesNothingAndUnlockingWritesEmpty) {
    FieldScene field(TwoByTwo([](GameController& game) {
        game.GetGameData()->MapCells->Set(Coord(0, 1),
                                          std::make_shared<MapCellData>(CellType::Filled));
    }));
    field.Step();  // before the crop restore, which would free a filled cell without a crop
    auto* cells = field.game->GetGameData()->MapCells.get();
    MapCell* saved = field.Cell(0, 1);
    MapCell* unsaved = field.Cell(1, 1);

    saved->LockCell();
    unsaved->LockCell();
    EXPECT_EQ(saved->CellType(), CellType::Locked);
    EXPECT_EQ(Surface(saved), field.lockedMaterial);
    // The live cell is Locked while its entry still says Filled: locking must not overwrite what
    // was saved.
    EXPECT_EQ((*cells->Find(Coord(0, 1)))->CellType, CellType::Filled);
    EXPECT_FALSE(cells->Contains(Coord(1, 1)));

    unsaved->UnlockCell();
    EXPECT_EQ(unsaved->CellType(), CellType::Empty);
    EXPECT_EQ(Surface(unsaved), unsaved->UnlockedMaterial());
    EXPECT_EQ((*cells->Find(Coord(1, 1)))->CellType, CellType::Empty);
}

TEST_F(MapCellTest, IsMapEmptyCountsOnlyFilledCells) {
    FieldScene field(TwoByTwo([](GameController& game) {
        game.GetGameData()->MapCells->Set(Coord(0, 0),
                                          std::make_shared<MapCellData>(CellType::Locked));
    }));
    // One locked and three empty cells: a locked cell must not make the map count as occupied.
    field.Settle();
    EXPECT_TRUE(field.map->IsMapEmpty());
    field.SetMoney(100);
    field.TapKind("Patty");
    field.Drag({{1, 1}});
    EXPECT_FALSE(field.map->IsMapEmpty());
}

}  // namespace
}  // namespace gf
