#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/GameController.h"
#include "core/MapCellData.h"
#include "core/PriceText.h"
#include "core/SaveLoadController.h"
#include "crops/ItemObject.h"
#include "grid/Map.h"
#include "grid/MapCell.h"
#include "grid/MapCellGroup.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "support/FieldScene.h"
#include "support/TempDataFolder.h"

namespace gf {
namespace {

bool Offered(MapCellGroup* plot) {
    return plot->_priceText->gameObject().activeSelf() &&
           plot->_unlockButton->gameObject().activeSelf();
}

class MapCellGroupTest : public ::testing::Test {
  protected:
    TempDataFolder dataFolder;
};

// A open, then B and C to buy, side by side in columns 0-1, 2-3, 4-5.
FieldLayout ThreePlots() {
    FieldLayout layout;
    layout.plots = {PlotLayout{Coord(0, 0), Coord(1, 1), false, 0},
                    PlotLayout{Coord(0, 2), Coord(1, 3), true, 40},
                    PlotLayout{Coord(0, 4), Coord(1, 5), true, 1500}};
    layout.kinds = {{"Patty", Coord(1, 1), 10, 10, 20}};
    return layout;
}

TEST_F(MapCellGroupTest, PlotsAreOfferedStrictlyInTheAuthorsOrder) {
    FieldScene field(ThreePlots());
    MapCellGroup* a = field.plots[0];
    MapCellGroup* b = field.plots[1];
    MapCellGroup* c = field.plots[2];
    // The map's list is the only source of the prices.
    EXPECT_EQ(b->_unlockPrice, 40);
    EXPECT_EQ(c->_unlockPrice, 1500);
    field.Settle();
    EXPECT_EQ(c->_priceText->text, PriceText::GetText(1500));

    EXPECT_FALSE(Offered(a));
    EXPECT_TRUE(Offered(b));
    EXPECT_FALSE(Offered(c));
    EXPECT_EQ(field.Cell(0, 2)->CellType(), CellType::Locked);
    EXPECT_EQ(field.Cell(1, 5)->CellType(), CellType::Locked);
    EXPECT_EQ(field.Cell(1, 1)->CellType(), CellType::Empty);
    // Locking writes nothing.
    EXPECT_FALSE(field.game->GetGameData()->MapCells->Contains(Coord(0, 2)));

    // C cannot be reached before B, whatever the money.
    field.SetMoney(5000);
    c->_unlockButton->Click();
    EXPECT_EQ(field.Money(), 5000);
    EXPECT_FALSE(c->IsUnlocked());

    // B with too little money: nothing.
    field.SetMoney(39);
    b->_unlockButton->Click();
    EXPECT_EQ(field.Money(), 39);
    EXPECT_TRUE(Offered(b));

    // B with exactly its price: bought, and the empty field tops the money up again.
    field.SetMoney(40);
    b->_unlockButton->Click();
    EXPECT_TRUE(b->IsUnlocked());
    EXPECT_EQ(field.Money(), 10);
    EXPECT_EQ(field.EffectCount("AreaBuy"), 1);
    for (Coord at : {Coord(0, 2), Coord(0, 3), Coord(1, 2), Coord(1, 3)}) {
        EXPECT_EQ(field.Cell(at.Row, at.Column)->CellType(), CellType::Empty);
        EXPECT_EQ((*field.game->GetGameData()->MapCells->Find(at))->CellType, CellType::Empty);
    }
    EXPECT_FALSE(Offered(b));
    EXPECT_TRUE(Offered(c));

    field.SetMoney(1500);
    c->_unlockButton->Click();
    EXPECT_EQ(field.Cell(1, 5)->CellType(), CellType::Empty);
    EXPECT_FALSE(Offered(a));
    EXPECT_FALSE(Offered(b));
    EXPECT_FALSE(Offered(c));
}

// A plot bought is on disk at once, its cells open and its price paid, not at the next pause.
TEST_F(MapCellGroupTest, ABoughtPlotIsSavedAtOnce) {
    FieldScene field(ThreePlots());
    field.Settle();
    field.SetMoney(100);
    std::filesystem::remove(SaveLoadController::SavePath());
    field.plots[1]->_unlockButton->Click();
    std::shared_ptr<GameData> saved = SaveLoadController::LoadData();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->money, 60);
    const std::shared_ptr<MapCellData>* cell = saved->MapCells->Find(Coord(1, 3));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ((*cell)->CellType, CellType::Empty);
}

TEST_F(MapCellGroupTest, TheSavedEntriesDecideWhetherAPlotWasBought) {
    struct Case {
        const char* name;
        std::shared_ptr<MapCellData> entry;  // for cell (0, 3) of the locked plot
        bool unlocked;
    };
    const Case cases[] = {
        {"no entry", nullptr, false},
        {"locked entry", std::make_shared<MapCellData>(CellType::Locked), false},
        {"empty entry", std::make_shared<MapCellData>(CellType::Empty), true},
        {"filled entry", std::make_shared<MapCellData>(CellType::Filled), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FieldLayout layout = ThreePlots();
        layout.prepare = [&](GameController& game) {
            game.autoSave = false;  // each case starts from its own record
            // Plot A is open whatever the record says about it.
            game.GetGameData()->MapCells->Set(Coord(0, 0),
                                              std::make_shared<MapCellData>(CellType::Locked));
            if (c.entry) game.GetGameData()->MapCells->Set(Coord(0, 3), c.entry);
        };
        FieldScene field(layout);
        field.Settle();
        EXPECT_TRUE(field.plots[0]->IsUnlocked());
        EXPECT_EQ(field.plots[1]->IsUnlocked(), c.unlocked);
        EXPECT_EQ(field.Cell(0, 2)->CellType(), c.unlocked ? CellType::Empty : CellType::Locked);
        // The next plot on offer follows from the same entries.
        EXPECT_EQ(Offered(field.plots[1]), !c.unlocked);
        EXPECT_EQ(Offered(field.plots[2]), c.unlocked);
    }
}

TEST_F(MapCellGroupTest, AFilledPlotGivesEveryCropItsBonusAndTheHintShowsOnce) {
    FieldLayout layout;
    layout.plots = {PlotLayout{Coord(0, 0), Coord(1, 1), false, 0},
                    PlotLayout{Coord(0, 2), Coord(1, 3), false, 0}};
    layout.kinds = {{"Patty", Coord(1, 1), 10, 1, 20, 2.5f}};
    FieldScene field(layout);
    field.Settle();
    field.SetMoney(1000);
    field.TapKind("Patty");

    field.Drag({{0, 0}, {0, 1}, {1, 0}});
    EXPECT_EQ(field.CropAt(0, 0)->CurrentMultiplier(), 1.0f);
    EXPECT_FALSE(field.Cell(0, 0)->_bonusParticleChild->IsPlaying());
    EXPECT_FALSE(field.HintShown());

    field.Drag({{1, 1}});
    for (Coord at : {Coord(0, 0), Coord(0, 1), Coord(1, 0), Coord(1, 1)}) {
        EXPECT_EQ(field.CropAt(at.Row, at.Column)->CurrentMultiplier(), 2.5f);
        EXPECT_TRUE(field.Cell(at.Row, at.Column)->_bonusParticleChild->IsPlaying());
    }
    EXPECT_EQ(field.EffectCount("BonusBurst"), 4);
    // The other plot is not full.
    EXPECT_FALSE(field.Cell(0, 2)->_bonusParticleParent->IsPlaying());
    EXPECT_TRUE(field.HintShown());
    EXPECT_TRUE(field.game->GetGameData()->HasBonusTutorialShown);

    // A second full plot later does not bring the hint back.
    field.hint->SetActive(false);
    field.Drag({{0, 2}, {0, 3}, {1, 2}, {1, 3}});
    EXPECT_EQ(field.CropAt(1, 3)->CurrentMultiplier(), 2.5f);
    EXPECT_FALSE(field.HintShown());

    // Harvesting one crop stops the effect on its cell only; the others keep their bonus.
    field.Step(70);
    field.Press({0, 1});
    EXPECT_EQ(field.CropAt(0, 1), nullptr);
    EXPECT_FALSE(field.Cell(0, 1)->_bonusParticleParent->IsPlaying());
    EXPECT_TRUE(field.Cell(0, 0)->_bonusParticleChild->IsPlaying());
    EXPECT_EQ(field.CropAt(0, 0)->CurrentMultiplier(), 2.5f);
}

TEST_F(MapCellGroupTest, APriceListShorterThanThePlotsIsReportedAndTheRestKeepTheirPrice) {
    FieldLayout layout = ThreePlots();
    layout.listPricesFromPlots = false;
    layout.prices = {0, 40};
    ScopedLogCapture log;
    FieldScene field(layout);
    EXPECT_FALSE(field.map->HasPriceForEveryPlot());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(field.plots[1]->_unlockPrice, 40);
    EXPECT_EQ(field.plots[2]->_unlockPrice, -1);  // as the plot was built
}

}  // namespace
}  // namespace gf
