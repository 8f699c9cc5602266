#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "core/GameController.h"
#include "core/ItemObjectData.h"
#include "core/MapCellData.h"
#include "crops/ItemObject.h"
#include "crops/Patty.h"
#include "crops/Steak.h"
#include "grid/ItemHolder.h"
#include "grid/Map.h"
#include "grid/MapCell.h"
#include "grid/MapCellGroup.h"
#include "support/FieldScene.h"
#include "support/TempDataFolder.h"

namespace gf {
namespace {

// What a save and a load leave of a record: the same values in new objects.
std::shared_ptr<GameData> CopyRecord(const GameData& from) {
    auto to = std::make_shared<GameData>(from);
    to->MapCells = std::make_shared<NetDictionary<Coord, std::shared_ptr<MapCellData>>>();
    for (const auto& e : *from.MapCells)
        to->MapCells->Set(e.key, std::make_shared<MapCellData>(e.value->CellType));
    to->ItemObjects = std::make_shared<NetDictionary<Coord, std::shared_ptr<ItemObjectData>>>();
    for (const auto& e : *from.ItemObjects) {
        auto cells = std::make_shared<NetList<Coord>>();
        for (Coord c : *e.value->UsedCells) cells->Add(c);
        to->ItemObjects->Set(
            e.key, std::make_shared<ItemObjectData>(cells, e.value->ItemType, e.value->GrowingTime,
                                                    e.value->Earning, e.value->TimeElapsed));
    }
    return to;
}

std::vector<Coord> UsedCells(const ItemObject& crop) {
    return {crop.UsedCells()->begin(), crop.UsedCells()->end()};
}

// Plot A (open) rows 0-1, plot B (to buy) rows 2-3; four columns.
FieldLayout Farm(std::shared_ptr<GameData> record = nullptr,
                 std::shared_ptr<GameExtras> extras = nullptr) {
    FieldLayout layout;
    layout.plots = {PlotLayout{Coord(0, 0), Coord(1, 3), false, 0},
                    PlotLayout{Coord(2, 0), Coord(3, 3), true, 50}};
    layout.kinds = {{"Patty", Coord(1, 1), 10, 10, 20, 2}, {"Steak", Coord(2, 2), 20, 1, 50, 3}};
    layout.prepare = [record, extras](GameController& game) {
        game.autoSave = false;
        if (record) *game.GetGameData() = *record;
        if (extras) game.Extras() = *extras;
    };
    return layout;
}

class ItemHolderTest : public ::testing::Test {
  protected:
    TempDataFolder dataFolder;
};

TEST_F(ItemHolderTest, ARestartBringsEveryCropBackWithItsTimeAndItsBonus) {
    std::shared_ptr<GameData> saved;
    {
        FieldScene field(Farm());
        field.Settle();
        field.SetMoney(1000);
        field.plots[1]->_unlockButton->Click();  // buy plot B
        // Fill plot B completely: two ripe-soon steaks side by side.
        field.TapKind("Steak");
        field.Drag({{2, 0}, {2, 2}});
        // Two growing patties in plot A.
        field.TapKind("Patty");
        field.Drag({{0, 0}, {1, 3}});
        ASSERT_TRUE(field.HintShown());
        ASSERT_EQ(field.CropAt(2, 0)->CurrentMultiplier(), 3.0f);
        field.Step(120, 1.0f / 60);  // 2 s: the steaks are ripe, the patties not
        ASSERT_EQ(field.CropAt(3, 3)->Status(), ItemStatus::ReadyForHarvest);
        ASSERT_EQ(field.CropAt(0, 0)->Status(), ItemStatus::Growing);
        saved = CopyRecord(*field.game->GetGameData());
    }
    const float pattyElapsed = (*saved->ItemObjects->Find(Coord(0, 0)))->TimeElapsed;
    ASSERT_GT(pattyElapsed, 1.9f);

    FieldScene field(Farm(saved));
    field.Step(1);
    // Until the end of the second frame the cells are filled without their crops.
    EXPECT_EQ(field.Cell(0, 0)->CellType(), CellType::Filled);
    EXPECT_EQ(field.CropAt(0, 0), nullptr);
    field.Cell(0, 0)->OnPointerEnter();  // a press on such a cell does nothing
    field.Cell(0, 0)->OnPointerDown();
    EXPECT_EQ(field.Cell(0, 0)->CellType(), CellType::Filled);
    field.Step();  // the second frame, at whose end the crops come back

    ASSERT_EQ(field.Crops().size(), 4u);
    ItemObject* steak = field.CropAt(2, 2);
    ASSERT_NE(steak, nullptr);
    EXPECT_EQ(steak->GetItemType(), Type::Of<Steak>());
    EXPECT_EQ(UsedCells(*steak), (std::vector<Coord>{{2, 2}, {2, 3}, {3, 2}, {3, 3}}));
    for (Coord c : UsedCells(*steak)) EXPECT_EQ(field.CropAt(c.Row, c.Column), steak);
    // Ripe again within a frame or two: a crop that ripened saved the time summed by its
    // updates, which can fall up to one frame short of its growing time.
    field.Step(2);
    EXPECT_EQ(steak->Status(), ItemStatus::ReadyForHarvest);
    EXPECT_EQ(steak->transform().parent(), &field.holder->transform());
    EXPECT_EQ(steak->transform().position(), field.Cell(2, 2)->transform().position());

    ItemObject* patty = field.CropAt(0, 0);
    ASSERT_NE(patty, nullptr);
    EXPECT_EQ(patty->GetItemType(), Type::Of<Patty>());
    EXPECT_EQ(patty->Status(), ItemStatus::Growing);
    EXPECT_NEAR(patty->TimeElapsed(), pattyElapsed, 0.05f);

    // The bought plot stayed bought; its full set of crops has its bonus again, no hint.
    EXPECT_TRUE(field.plots[1]->IsUnlocked());
    EXPECT_EQ(steak->CurrentMultiplier(), 3.0f);
    EXPECT_EQ(field.CropAt(2, 0)->CurrentMultiplier(), 3.0f);
    EXPECT_EQ(patty->CurrentMultiplier(), 1.0f);
    EXPECT_FALSE(field.HintShown());
    // Nothing paid, no planting effect; the record names the same crops.
    EXPECT_EQ(field.Money(), saved->money);
    EXPECT_EQ(field.EffectCount("Plant"), 0);
    EXPECT_EQ(field.game->GetGameData()->ItemObjects->Count(), 4);

    // The patty goes on from where it stopped: 10 s in all.
    field.Step(60 * 7, 1.0f / 60);
    EXPECT_EQ(patty->Status(), ItemStatus::Growing);
    field.Step(60 * 2, 1.0f / 60);
    EXPECT_EQ(patty->Status(), ItemStatus::ReadyForHarvest);

    // A press on any cell of the restored steak harvests it.
    field.Press({3, 2});
    EXPECT_EQ(field.CropAt(2, 2), nullptr);
    EXPECT_EQ(field.Cell(3, 3)->CellType(), CellType::Empty);
}

// The extras keep the bonus each crop was given; the restore hands it back after the fills,
// whatever the plot would give now. A crop the extras say nothing of (a file of an older build)
// keeps what its plot gives it.
TEST_F(ItemHolderTest, ACropComesBackWithTheBonusItWasGivenNotTheOneItsPlotGivesNow) {
    std::shared_ptr<GameData> saved;
    {
        FieldScene field(Farm());
        field.Settle();
        field.SetMoney(1000);
        field.plots[1]->_unlockButton->Click();
        field.TapKind("Steak");
        field.Drag({{2, 0}, {2, 2}});  // plot B full: both steaks have its bonus
        field.TapKind("Patty");
        field.Drag({{0, 0}, {0, 1}});  // plot A is not
        ASSERT_EQ(field.game->Extras().KeptCropBonus(0, Coord(2, 2)), 3.0f);
        ASSERT_EQ(field.game->Extras().KeptCropBonus(0, Coord(0, 0)), std::nullopt);
        saved = CopyRecord(*field.game->GetGameData());
    }
    auto kept = std::make_shared<GameExtras>();
    kept->KeepCropBonus(0, Coord(2, 0), 1.25f);  // a smaller bonus than plot B gives now
    kept->KeepCropBonus(0, Coord(0, 0), 2.0f);   // given while plot A was full
    kept->KeepCropBonus(0, Coord(1, 3), 2.0f);   // no crop starts here any more
    kept->KeepCropBonus(2, Coord(0, 1), 2.0f);   // another farm's

    FieldScene field(Farm(saved, kept));
    field.Settle();
    ASSERT_EQ(field.Crops().size(), 4u);
    EXPECT_EQ(field.CropAt(2, 0)->CurrentMultiplier(), 1.25f);
    EXPECT_EQ(field.CropAt(2, 2)->CurrentMultiplier(), 3.0f);
    EXPECT_EQ(field.CropAt(0, 0)->CurrentMultiplier(), 2.0f);
    EXPECT_EQ(field.CropAt(0, 1)->CurrentMultiplier(), 1.0f);
    // The patty's cell glows again, quietly; its neighbour's does not.
    EXPECT_TRUE(field.Cell(0, 0)->_bonusParticleChild->IsPlaying());
    EXPECT_FALSE(field.Cell(0, 1)->_bonusParticleChild->IsPlaying());
    EXPECT_EQ(field.EffectCount("BonusBurst"), 0);
    // What is kept now is exactly the bonuses of the crops on the field.
    EXPECT_EQ(field.game->Extras().cropBonuses.Entries(),
              (std::map<GameExtras::CropKey, float>{
                  {{0, 2, 0}, 1.25f}, {{0, 2, 2}, 3.0f}, {{0, 0, 0}, 2.0f}}));

    // The steak pays the bonus it came back with, and its bonus goes with its harvest.
    field.Step(90, 1.0f / 60);
    ASSERT_EQ(field.CropAt(2, 0)->Status(), ItemStatus::ReadyForHarvest);
    EXPECT_EQ(field.CropAt(2, 0)->HarvestAmount(), 63);  // ceil(1.25 × 50)
    field.Press({3, 1});
    EXPECT_EQ(field.CropAt(2, 0), nullptr);
    EXPECT_EQ(field.game->Extras().KeptCropBonus(0, Coord(2, 0)), std::nullopt);
}

TEST_F(ItemHolderTest, ACropTheFieldCannotTakeBackIsLeftOutAndForgotten) {
    auto record = std::make_shared<GameData>();
    auto entry = [&](Coord start, std::vector<Coord> cells, Type type, float elapsed = 3,
                     float growingTime = 10, int earning = 20) {
        auto list = std::make_shared<NetList<Coord>>();
        for (Coord c : cells) list->Add(c);
        record->ItemObjects->Set(
            start, std::make_shared<ItemObjectData>(list, type, growingTime, earning, elapsed));
        for (Coord c : cells)
            record->MapCells->Set(c, std::make_shared<MapCellData>(CellType::Filled));
    };
    entry(Coord(0, 0), {{0, 0}}, Type::Named("Ribs"));                            // no template
    entry(Coord(1, 3), {{1, 3}, {1, 4}}, Type::Of<Steak>());                      // off this field
    entry(Coord(9, 9), {{9, 9}}, Type::Of<Patty>());                              // off this field
    entry(Coord(0, 1), {{0, 1}}, Type::Of<Patty>());                              // fine
    entry(Coord(0, 2), {{0, 2}, {0, 3}, {1, 2}, {1, 3}}, Type::Of<Steak>(), 10);  // fine, ripe
    // Values no crop of ours holds: one that never ripens, one that takes money at harvest.
    entry(Coord(1, 0), {{1, 0}}, Type::Of<Patty>(), 3, std::numeric_limits<float>::quiet_NaN());
    entry(Coord(1, 1), {{1, 1}}, Type::Of<Patty>(), 3, 10, -20);

    ScopedLogCapture log;
    FieldScene field(Farm(record));
    field.Step(2);
    EXPECT_EQ(field.Crops().size(), 2u);
    ASSERT_NE(field.CropAt(0, 1), nullptr);
    EXPECT_EQ(field.CropAt(0, 1)->GetItemType(), Type::Of<Patty>());
    ASSERT_NE(field.CropAt(1, 3), nullptr);
    EXPECT_EQ(field.CropAt(1, 3)->GetItemType(), Type::Of<Steak>());
    EXPECT_NEAR(field.CropAt(0, 1)->TimeElapsed(), 3.0f, 0.05f);
    EXPECT_EQ(field.CropAt(0, 1)->Status(), ItemStatus::Growing);
    // Its whole growing time spent: ripe the moment it is back.
    EXPECT_EQ(field.CropAt(1, 3)->Status(), ItemStatus::ReadyForHarvest);

    auto* items = field.game->GetGameData()->ItemObjects.get();
    EXPECT_EQ(items->Count(), 2);
    EXPECT_FALSE(items->Contains(Coord(0, 0)));
    EXPECT_FALSE(items->Contains(Coord(9, 9)));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "ItemHolder: the saved crop at (0, 0) is of kind 'Ribs', which has "
                             "no template; it is left out"));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "ItemHolder: the saved crop at (9, 9) covers cells that are not on "
                             "this field; it is left out"));
    for (Coord c : {Coord(1, 0), Coord(1, 1)}) {
        EXPECT_FALSE(items->Contains(c)) << c.Row << "," << c.Column;
        EXPECT_EQ(field.Cell(c.Row, c.Column)->CellType(), CellType::Empty)
            << c.Row << "," << c.Column;
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "ItemHolder: the saved crop at (1, 1) has a negative earning (-20); "
                             "it is left out"));
    // The cells saved off this field go, with one line for all of them.
    EXPECT_FALSE(field.game->GetGameData()->MapCells->Contains(Coord(9, 9)));
    EXPECT_FALSE(field.game->GetGameData()->MapCells->Contains(Coord(1, 4)));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Map: the save held 2 cells outside this farm's field; they are "
                             "dropped"));
    // The cells of a crop left out are free again, and saved so.
    EXPECT_EQ(field.Cell(0, 0)->CellType(), CellType::Empty);
    EXPECT_EQ((*field.game->GetGameData()->MapCells->Find(Coord(0, 0)))->CellType, CellType::Empty);
    EXPECT_EQ(field.Cell(1, 3)->CellType(), CellType::Filled);  // the steak's
}

// Values no crop of ours can hold, each on its own: the crop is left out with a line, its cell
// is free again, and the plot's other crops come back as saved.
TEST_F(ItemHolderTest, ACropThatNeverRipensOrTakesMoneyIsLeftOut) {
    struct Case {
        const char* what;
        float growingTime;
        int earning;
        const char* line;
    };
    const Case cases[] = {
        {"no growing time", std::numeric_limits<float>::quiet_NaN(), 20,
         "has a growing time that is not a number of seconds"},
        {"an endless growing time", std::numeric_limits<float>::infinity(), 20,
         "has a growing time that is not a number of seconds"},
        {"a growing time below every other", -std::numeric_limits<float>::infinity(), 20,
         "has a growing time that is not a number of seconds"},
        {"a harvest that takes money", 10, -1, "has a negative earning (-1)"},
    };
    for (const Case& c : cases) {
        auto record = std::make_shared<GameData>();
        auto cells = std::make_shared<NetList<Coord>>();
        cells->Add(Coord(0, 0));
        record->ItemObjects->Set(
            Coord(0, 0), std::make_shared<ItemObjectData>(cells, Type::Of<Patty>(), c.growingTime,
                                                          c.earning, 3));
        record->MapCells->Set(Coord(0, 0), std::make_shared<MapCellData>(CellType::Filled));
        auto fine = std::make_shared<NetList<Coord>>();
        fine->Add(Coord(0, 1));
        record->ItemObjects->Set(
            Coord(0, 1), std::make_shared<ItemObjectData>(fine, Type::Of<Patty>(), 10, 0, 3));
        record->MapCells->Set(Coord(0, 1), std::make_shared<MapCellData>(CellType::Filled));
        ScopedLogCapture log;
        FieldScene field(Farm(record));
        field.Settle();
        EXPECT_EQ(field.CropAt(0, 0), nullptr) << c.what;
        EXPECT_EQ(field.Cell(0, 0)->CellType(), CellType::Empty) << c.what;
        EXPECT_FALSE(field.game->GetGameData()->ItemObjects->Contains(Coord(0, 0))) << c.what;
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("ItemHolder: the saved crop at (0, "
                                                              "0) ") +
                                                      c.line + "; it is left out"))
            << c.what;
        // An earning of 0 is a crop of ours (a free sample), and it comes back.
        EXPECT_NE(field.CropAt(0, 1), nullptr) << c.what;
    }
}

// A saved crop in a record: its entry, and its cells saved as filled.
void SaveCrop(GameData& record, Coord start, const std::vector<Coord>& cells, Type type,
              float elapsed = 3) {
    auto list = std::make_shared<NetList<Coord>>();
    for (Coord c : cells) list->Add(c);
    record.ItemObjects->Set(start, std::make_shared<ItemObjectData>(list, type, 10, 20, elapsed));
    for (Coord c : cells) record.MapCells->Set(c, std::make_shared<MapCellData>(CellType::Filled));
}

// Plot A holds seven patties and, on its last cell, a crop that cannot come back: the plot is
// not full, so no patty earns the bonus, and the hint stays hidden. Planting the free cell
// then fills the plot and pays the bonus as it should.
TEST_F(ItemHolderTest, ACropLeftOutFreesItsCellsBeforeAnyBonusIsGiven) {
    struct Case {
        const char* what;
        std::vector<Coord> cells;
        Type type;
    };
    const Case cases[] = {
        {"of a kind without a template", {{1, 3}}, Type::Named("Ribs")},
        {"reaching off the field", {{1, 3}, {1, 4}}, Type::Of<Steak>()},
    };
    for (const Case& c : cases) {
        auto record = std::make_shared<GameData>();
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 2; ++row)
                if (Coord(row, column) != Coord(1, 3))
                    SaveCrop(*record, Coord(row, column), {Coord(row, column)}, Type::Of<Patty>());
        SaveCrop(*record, Coord(1, 3), c.cells, c.type);
        record->money = 100;

        ScopedLogCapture log;
        FieldScene field(Farm(record));
        field.Settle();
        ASSERT_EQ(field.Crops().size(), 7u) << c.what;
        EXPECT_EQ(field.Cell(1, 3)->CellType(), CellType::Empty) << c.what;
        for (ItemObject* patty : field.Crops())
            EXPECT_EQ(patty->CurrentMultiplier(), 1.0f) << c.what;
        EXPECT_FALSE(field.HintShown()) << c.what;

        field.TapKind("Patty");
        field.Drag({{1, 3}});
        ASSERT_EQ(field.Crops().size(), 8u) << c.what;
        const float bonus = field.CropAt(1, 3)->CurrentMultiplier();
        EXPECT_GT(bonus, 1.0f) << c.what;
        for (ItemObject* patty : field.Crops())
            EXPECT_EQ(patty->CurrentMultiplier(), bonus) << c.what;
    }
}

// The money top-up runs on money changes; a farm saved with nothing growing and too little
// money to plant gets it once its crops are back, and only then.
TEST_F(ItemHolderTest, AFieldLeftEmptyAtTheRestoreIsToppedUpToTheCheapestPrice) {
    const int cheapest = std::min(Farm().kinds[0].price, Farm().kinds[1].price);
    struct Case {
        const char* what;
        bool growingPatty;  // a patty comes back on (0, 0)
        bool strandedCrop;  // a crop of a kind without a template on (0, 1)
        int money;
        int expected;
    };
    const Case cases[] = {
        {"an empty field", false, false, cheapest - 7, cheapest},
        {"a field whose only crop is left out", false, true, 0, cheapest},
        {"a field with a crop growing", true, false, cheapest - 7, cheapest - 7},
        {"an empty field and money enough", false, false, cheapest + 1, cheapest + 1},
    };
    for (const Case& c : cases) {
        auto record = std::make_shared<GameData>();
        if (c.growingPatty) SaveCrop(*record, Coord(0, 0), {Coord(0, 0)}, Type::Of<Patty>());
        if (c.strandedCrop) SaveCrop(*record, Coord(0, 1), {Coord(0, 1)}, Type::Named("Ribs"));
        record->money = c.money;
        ScopedLogCapture log;
        FieldScene field(Farm(record));
        field.Settle();
        EXPECT_EQ(field.Money(), c.expected) << c.what;
        EXPECT_EQ(field.Crops().size(), c.growingPatty ? 1u : 0u) << c.what;
    }
}

TEST_F(ItemHolderTest, TemplatesAreFoundByExactKindInAnyOrder) {
    FieldScene field(Farm());
    field.Settle();
    std::vector<TemplateRef> templates = field.holder->_itemObjectTemplates;
    std::reverse(templates.begin(), templates.end());
    field.holder->_itemObjectTemplates = templates;
    EXPECT_EQ(field.holder->FindItemObjectTemplate(Type::Of<Steak>())->name, "Steak");
    EXPECT_EQ(field.holder->FindItemObjectTemplate(Type::Of<Patty>())->name, "Patty");
    EXPECT_EQ(field.holder->FindItemObjectTemplate(Type::Of<ItemObject>()), nullptr);
    EXPECT_EQ(field.holder->FindItemObjectTemplate(Type()), nullptr);
}

TEST_F(ItemHolderTest, ARecordWithoutCropsMakesNothing) {
    FieldScene field(Farm());
    field.Settle();
    EXPECT_TRUE(field.Crops().empty());
    EXPECT_EQ(field.game->GetGameData()->ItemObjects->Count(), 0);
}

}  // namespace
}  // namespace gf
