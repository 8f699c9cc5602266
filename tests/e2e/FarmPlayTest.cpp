// The game played headless through its scripts, as a player plays it, across restarts: what
// reaches the save file, read back with grillfield-save.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <tuple>
#include <vector>

#include "support/GameFolder.h"

namespace {

using e2e::CellState;
using e2e::GameFolder;
using e2e::RunResult;
using nlohmann::json;

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The saved crop whose start cell is (row, column), or null.
json CropAt(const json& save, int row, int column) {
    for (const auto& crop : save["ItemObjects"])
        if (crop["Row"] == row && crop["Column"] == column) return crop;
    return nullptr;
}

// The plots on sale at the start whose every cell the save holds as open.
std::vector<std::string> BoughtPlots(const json& save) {
    std::vector<std::string> bought;
    const json content = GameFolder::ShippedContent();
    for (const auto& plot : content["grid"]["plots"]) {
        if (!plot["locked"].get<bool>()) continue;
        const json& r = plot["rect"];
        int open = 0, cells = 0;
        for (int row = r["row"]; row < r["row"].get<int>() + r["rows"].get<int>(); ++row)
            for (int col = r["column"]; col < r["column"].get<int>() + r["columns"].get<int>();
                 ++col, ++cells) {
                std::string state = CellState(save, row, col);
                open += state == "Empty" || state == "Filled";
            }
        EXPECT_TRUE(open == 0 || open == cells) << plot["name"] << " is half open";
        if (open == cells) bought.push_back(plot["name"]);
    }
    return bought;
}

json& Crop(json& content, const std::string& name) {
    for (auto& crop : content["crops"])
        if (crop["name"] == name) return crop;
    throw std::runtime_error("no crop " + name);
}

TEST(FarmPlayTest, PattyPlantedInOneRunGrowsOnAndPaysInTheNext) {
    GameFolder game;  // the shipped farm: Patty costs 5, grows 6 s and earns 9
    RunResult r = game.Play("select Patty\ndrag-cells 0,0\nwait 4\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json save = game.Save();
    EXPECT_EQ(save["money"], 10);
    EXPECT_EQ(CellState(save, 0, 0), "Filled");
    ASSERT_EQ(save["ItemObjects"].size(), 1u);
    json crop = CropAt(save, 0, 0);
    ASSERT_FALSE(crop.is_null()) << save["ItemObjects"];
    EXPECT_EQ(crop["ItemType"], "Patty");
    EXPECT_EQ(crop["UsedCells"], json::parse(R"([{"Row":0,"Column":0}])"));
    EXPECT_EQ(crop["GrowingTime"], 6.0);
    EXPECT_EQ(crop["Earning"], 9);
    double firstRun = crop["TimeElapsed"];
    EXPECT_GE(firstRun, 3.9);
    EXPECT_LE(firstRun, 4.2);

    // Back the next day: the crop is there and goes on from where it stopped.
    r = game.Play("wait 1\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    save = game.Save();
    crop = CropAt(save, 0, 0);
    ASSERT_FALSE(crop.is_null()) << save["ItemObjects"];
    EXPECT_GE(crop["TimeElapsed"].get<double>() - firstRun, 0.9);
    EXPECT_LE(crop["TimeElapsed"].get<double>() - firstRun, 1.2);
    EXPECT_EQ(save["money"], 10);

    // 2.5 s more is ripe only for a crop that kept its time; the press harvests it and the
    // burst brings the 9.
    r = game.Play("wait 2.5\npress-cell 0,0\nwait 3\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    save = game.Save();
    EXPECT_EQ(save["money"], 19);
    EXPECT_TRUE(save["ItemObjects"].empty()) << save["ItemObjects"];
    EXPECT_EQ(CellState(save, 0, 0), "Empty");
}

// The other economy: a kind is bought once, with the first tap on its entry, and then planted
// for free, also after a restart.
TEST(FarmPlayTest, InTheOtherEconomyAKindIsBoughtOnceAndPlantedFree) {
    GameFolder game([](json& content) {
        content["alternativeEconomy"] = true;
        Crop(content, "Sausage")["price"] = 6;
    });
    RunResult r = game.Play("select Sausage\nselect Sausage\ndrag-cells 0,0\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json save = game.Save();
    EXPECT_EQ(save["money"], 9);
    EXPECT_EQ(save["UnlockedItems"], json::array({"Sausage"}));
    EXPECT_EQ(save["ItemObjects"].size(), 1u) << save["ItemObjects"];
    EXPECT_EQ(CellState(save, 0, 1), "Filled");

    // Owned: one tap selects it, and the planting costs nothing.
    r = game.Play("select Sausage\ndrag-cells 1,0 2,0\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    save = game.Save();
    EXPECT_EQ(save["money"], 9);
    EXPECT_EQ(save["ItemObjects"].size(), 3u) << save["ItemObjects"];
    EXPECT_FALSE(CropAt(save, 2, 0).is_null());
}

// At double game speed a Patty's 6 s are 12 s of game time; a restart keeps those 12, so the
// crop ripens after 12 s of game time in all, whichever run they fall in.
TEST(FarmPlayTest, AtDoubleSpeedACropKeepsItsGrowingTimeAcrossARestart) {
    GameFolder game([](json& content) { content["settings"]["TimeController"]["timeScale"] = 2; });
    RunResult r = game.Play("select Patty\ndrag-cells 0,0\nwait 4\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json save = game.Save();
    json crop = CropAt(save, 0, 0);
    ASSERT_FALSE(crop.is_null()) << save["ItemObjects"];
    EXPECT_EQ(crop["GrowingTime"], 12.0);
    EXPECT_GE(crop["TimeElapsed"].get<double>(), 3.9);
    EXPECT_LE(crop["TimeElapsed"].get<double>(), 4.3);

    r = game.Play("wait 9\npress-cell 0,0\nwait 3\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    save = game.Save();
    EXPECT_EQ(save["money"], 19);
    EXPECT_TRUE(save["ItemObjects"].empty()) << save["ItemObjects"];
}

// Quitting while the money icons of a harvest are still flying keeps the earning.
TEST(FarmPlayTest, AHarvestJustBeforeQuittingIsPaid) {
    GameFolder game;
    RunResult r = game.Play("select Patty\ndrag-cells 0,0\nwait 7\npress-cell 0,0\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json save = game.Save();
    EXPECT_EQ(save["money"], 19);
    EXPECT_TRUE(save["ItemObjects"].empty()) << save["ItemObjects"];
}

// Buying plots and the top-up that keeps an empty field playable. The shipped farm sells
// East, South and Far in that order; the prices and Patty's price change per case.
struct EconomyCase {
    const char* name;
    std::vector<int> prices;
    int pattyPrice;
    const char* script;
    int money;
    std::vector<std::string> bought;
    std::vector<std::pair<int, int>> crops;  // start cells
};

class EconomyTest : public ::testing::TestWithParam<EconomyCase> {};

TEST_P(EconomyTest, MoneyPlotsAndCropsSurviveARestart) {
    const EconomyCase& c = GetParam();
    GameFolder game([&](json& content) {
        content["grid"]["prices"] = c.prices;
        Crop(content, "Patty")["price"] = c.pattyPrice;
    });
    RunResult r = game.Play(c.script);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* run : {"played", "restarted"}) {
        SCOPED_TRACE(run);
        if (run != std::string("played")) {
            r = game.Run({"--frames", "10"});
            ASSERT_EQ(r.exitCode, 0) << r.err;
        }
        json save = game.Save();
        EXPECT_EQ(save["money"], c.money);
        EXPECT_EQ(BoughtPlots(save), c.bought);
        EXPECT_EQ(save["ItemObjects"].size(), c.crops.size()) << save["ItemObjects"];
        for (auto [row, col] : c.crops) {
            EXPECT_FALSE(CropAt(save, row, col).is_null()) << row << "," << col;
            EXPECT_EQ(CellState(save, row, col), "Filled") << row << "," << col;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    FarmPlayTest, EconomyTest,
    ::testing::Values(
        // 15 - 15 leaves 0 on a field without crops: raised to the cheapest price, 5.
        EconomyCase{"ExactPriceBuysAndTheEmptyFieldIsToppedUp",
                    {0, 15, 20, 30},
                    5,
                    "buy-plot\nquit\n",
                    5,
                    {"East Plot"},
                    {}},
        EconomyCase{"OneShortBuysNothing", {0, 16, 20, 30}, 5, "buy-plot\nquit\n", 15, {}, {}},
        EconomyCase{"PlotsAreSoldInTheirOrder",
                    {0, 5, 5, 5},
                    5,
                    "buy-plot\nbuy-plot\nquit\n",
                    5,
                    {"East Plot", "South Plot"},
                    {}},
        EconomyCase{"ABoughtPlotTakesCrops",
                    {0, 5, 5, 5},
                    5,
                    "buy-plot\nselect Patty\ndrag-cells 0,3\nquit\n",
                    5,
                    {"East Plot"},
                    {{0, 3}}},
        // 15 - 5 - 8 = 2 stays: a crop is on the field.
        EconomyCase{"NoTopUpWhileACropGrows",
                    {0, 8, 20, 30},
                    5,
                    "select Patty\ndrag-cells 0,0\nbuy-plot\nquit\n",
                    2,
                    {"East Plot"},
                    {{0, 0}}},
        // The payment comes before the crop lands, so the field still counts as empty:
        // 15 - 12 = 3 is raised to the cheapest price, 12, and the crop is planted.
        EconomyCase{"APlantingOnAnEmptyFieldIsToppedUp",
                    {0, 60, 220, 700},
                    12,
                    "select Patty\ndrag-cells 0,0\nquit\n",
                    12,
                    {},
                    {{0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The fill bonus: Patty at 1 with a 1 s growing time, earning 9, bonus multiplier 1.5, so a
// crop on a full plot pays ceil(13.5) = 14. The home plot has 9 cells.
struct BonusCase {
    const char* name;
    const char* cells;
    bool restartBeforeHarvest;
    bool bonus;
    int money;
};

class BonusTest : public ::testing::TestWithParam<BonusCase> {};

TEST_P(BonusTest, AFullPlotPaysItsBonus) {
    const BonusCase& c = GetParam();
    GameFolder game([](json& content) {
        json& patty = Crop(content, "Patty");
        patty["price"] = 1;
        patty["growingTime"] = 1;
        patty["earning"] = 9;
        patty["bonusMultiplier"] = 1.5;
    });
    std::string plant = std::string("select Patty\ndrag-cells ") + c.cells + "\n";
    std::string harvest =
        std::string("wait 1.5\nharvest-tool\ndrag-cells ") + c.cells + "\nwait 3\nquit\n";
    if (c.restartBeforeHarvest) {
        RunResult r = game.Play(plant + "quit\n");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        json save = game.Save();
        EXPECT_EQ(save["HasBonusTutorialShown"], c.bonus);
        plant.clear();
    }
    RunResult r = game.Play(plant + harvest);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json save = game.Save();
    EXPECT_EQ(save["money"], c.money);
    EXPECT_EQ(save["HasBonusTutorialShown"], c.bonus);
    EXPECT_TRUE(save["ItemObjects"].empty()) << save["ItemObjects"];
}

INSTANTIATE_TEST_SUITE_P(FarmPlayTest, BonusTest,
                         ::testing::Values(
                             // 15 - 9 + 9 * 14
                             BonusCase{"FullPlot", "0,0 0,2 1,2 1,0 2,0 2,2", false, true, 132},
                             // 15 - 8 + 8 * 9
                             BonusCase{"OneCellShort", "0,0 0,2 1,2 1,0 2,0 2,1", false, false, 79},
                             BonusCase{"FullPlotAcrossARestart", "0,0 0,2 1,2 1,0 2,0 2,2", true,
                                       true, 132}),
                         [](const auto& info) { return std::string(info.param.name); });

// A crop pays the bonus it was given, restart or not: the plot may have lost a crop since, or a
// better bonus tier may have been bought. Patty as above (14 with the bonus, 9 without); the
// sausage is one cell here, ripe in 5 s, earning 10 (15 with the bonus); the second tier of
// the bought bonus is 1.53 at 45,000 (16 for a sausage).
struct KeptBonusCase {
    const char* name;
    const char* before;  // played, then the game quits when it restarts
    const char* after;
    std::vector<std::string> options;
    int money;
};

class KeptBonusTest : public ::testing::TestWithParam<std::tuple<KeptBonusCase, bool>> {};

TEST_P(KeptBonusTest, ACropPaysTheBonusItWasGivenAcrossARestart) {
    const auto& [c, restart] = GetParam();
    GameFolder game([](json& content) {
        json& patty = Crop(content, "Patty");
        patty["price"] = 1;
        patty["growingTime"] = 1;
        patty["earning"] = 9;
        patty["bonusMultiplier"] = 1.5;
        json& sausage = Crop(content, "Sausage");
        sausage["size"] = {{"rows", 1}, {"columns", 1}};
        sausage["price"] = 1;
        sausage["growingTime"] = 5;
        sausage["earning"] = 10;
        sausage["bonusMultiplier"] = 1.5;
    });
    if (restart) {
        RunResult r = game.Play(std::string(c.before) + "quit\n", c.options);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        r = game.Play(std::string(c.after) + "quit\n");
        ASSERT_EQ(r.exitCode, 0) << r.err;
    } else {
        RunResult r = game.Play(std::string(c.before) + c.after + "quit\n", c.options);
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    json save = game.Save();
    EXPECT_EQ(save["money"], c.money);
    EXPECT_TRUE(save["ItemObjects"].empty()) << save["ItemObjects"];
    // Every bonus went with its crop's harvest.
    EXPECT_TRUE(game.Extras()["cropBonuses"].empty()) << game.Extras();
}

INSTANTIATE_TEST_SUITE_P(
    FarmPlayTest, KeptBonusTest,
    ::testing::Combine(
        ::testing::Values(
            // Eight patties and a sausage fill the home plot; the patties are harvested first,
            // and the sausage still pays its bonus: 15 - 9 + 8 * 14 + 15.
            KeptBonusCase{"ANeighbourHarvestedFirst",
                          "select Patty\ndrag-cells 0,0 0,2 1,2 1,0 2,0 2,1\nselect Sausage\n"
                          "drag-cells 2,2\nwait 1.5\nharvest-tool\n"
                          "drag-cells 0,0 0,2 1,2 1,0 2,0 2,1\nwait 3\n",
                          "wait 2\npress-cell 2,2\nwait 3\n",
                          {},
                          133},
            // Nine sausages fill the plot, then the next bonus tier is bought: they still pay
            // the bonus they got, 15 each: 10,000,015 - 9 - 45,000 + 9 * 15.
            KeptBonusCase{"ATierBoughtAfterPlanting",
                          "select Sausage\ndrag-cells 0,0 0,2 1,2 1,0 2,0 2,2\n"
                          "tap-ui UpgradesButton\nwait 1\ntap-ui BuyFullPlotBonusUpgrade\n"
                          "tap-ui CloseUpgrades\nwait 1\n",
                          "wait 5\nharvest-tool\ndrag-cells 0,0 0,2 1,2 1,0 2,0 2,2\nwait 3\n",
                          {"--dev", "add-money"},
                          9955141}),
        ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "AcrossARestart" : "InOneRun");
    });

// Leaving a farm leaves its crops' bonuses behind with them.
TEST(FarmPlayTest, AFarmLeftTakesItsCropsBonusesWithIt) {
    GameFolder game([](json& content) {
        json& patty = Crop(content, "Patty");
        patty["price"] = 1;
        patty["growingTime"] = 100;
    });
    RunResult r = game.Play("select Patty\ndrag-cells 0,0 0,2 1,2 1,0 2,0 2,2\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json kept = game.Extras()["cropBonuses"];
    ASSERT_EQ(kept.size(), 9u) << kept;
    for (const json& bonus : kept) {
        EXPECT_EQ(bonus["level"], 0) << bonus;
        EXPECT_EQ(bonus["multiplier"], 1.5) << bonus;
    }
    r = game.Play("buy-plot\nbuy-plot\nbuy-plot\nwait 6\ntap-ui ContinueButton\nwait 3\nquit\n",
                  {"--dev", "add-money"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json save = game.Save();
    ASSERT_EQ(save["level"], 1);
    EXPECT_TRUE(save["ItemObjects"].empty()) << save["ItemObjects"];
    EXPECT_TRUE(game.Extras()["cropBonuses"].empty()) << game.Extras();
}

// A crop of several cells: it takes its whole footprint or nothing, comes back on all of its
// cells after a restart, and a press on any of them harvests it and frees them all. Every kind
// grows in 1 s here.
struct FootprintCase {
    const char* name;
    const char* kind;
    const char* start;                       // where the drag puts the finger down
    int money;                               // after the planting
    std::vector<std::pair<int, int>> cells;  // the crop's cells; none when it does not fit
    const char* press;                       // the cell pressed to harvest
    int harvested;                           // money after the harvest
};

class FootprintTest : public ::testing::TestWithParam<FootprintCase> {};

TEST_P(FootprintTest, ACropHoldsItsWholeFootprintAcrossARestart) {
    const FootprintCase& c = GetParam();
    GameFolder game([](json& content) {
        for (auto& crop : content["crops"])
            if (!crop.value("slow", false)) crop["growingTime"] = 1;
        Crop(content, "Sausage")["price"] = 6;
        Crop(content, "Sausage")["earning"] = 22;
        Crop(content, "Stick")["price"] = 8;
        Crop(content, "Stick")["earning"] = 38;
    });
    RunResult r =
        game.Play(std::string("select ") + c.kind + "\ndrag-cells " + c.start + "\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json save = game.Save();
    EXPECT_EQ(save["money"], c.money);
    if (c.cells.empty()) {
        EXPECT_TRUE(save["ItemObjects"].empty()) << save["ItemObjects"];
        for (const auto& cell : save["MapCells"]) EXPECT_NE(cell["CellType"], "Filled") << cell;
        return;
    }
    ASSERT_EQ(save["ItemObjects"].size(), 1u) << save["ItemObjects"];
    json used = json::array();
    for (auto [row, col] : c.cells) used.push_back({{"Row", row}, {"Column", col}});
    EXPECT_EQ(save["ItemObjects"][0]["UsedCells"], used);

    r = game.Play(std::string("wait 1.5\npress-cell ") + c.press + "\nwait 3\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    save = game.Save();
    EXPECT_EQ(save["money"], c.harvested);
    EXPECT_TRUE(save["ItemObjects"].empty()) << save["ItemObjects"];
    for (auto [row, col] : c.cells) EXPECT_EQ(CellState(save, row, col), "Empty") << row << col;
}

INSTANTIATE_TEST_SUITE_P(
    FarmPlayTest, FootprintTest,
    ::testing::Values(
        // Sausage is 1x2 and earns 22, Stick 1x3 and earns 38; the home plot is 3x3.
        FootprintCase{
            "TwoCellsPressedOnTheSecond", "Sausage", "0,0", 9, {{0, 0}, {0, 1}}, "0,1", 31},
        FootprintCase{
            "ThreeCellsPressedOnTheFirst", "Stick", "2,0", 7, {{2, 0}, {2, 1}, {2, 2}}, "2,0", 45},
        // Its last cell would be on the locked plot beside.
        FootprintCase{"CrossingIntoALockedPlot", "Sausage", "0,2", 15, {}, "", 0},
        FootprintCase{"CrossingTheFieldsEdge", "Stick", "2,1", 15, {}, "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// An upgrade tier bought through the menu, as a player opens it and taps the row's button.
struct UpgradeCase {
    const char* name;
    std::vector<std::string> options;
    bool affordable;
};

class UpgradeTest : public ::testing::TestWithParam<UpgradeCase> {};

TEST_P(UpgradeTest, ATierBoughtInTheMenuIsKept) {
    const UpgradeCase& c = GetParam();
    GameFolder game;
    int price = 0;
    const json shipped = GameFolder::ShippedContent();
    for (const auto& upgrade : shipped["upgrades"])
        if (upgrade["type"] == "CookingSpeedUpgrade") price = upgrade["tiers"][1]["price"];
    ASSERT_GT(price, 15);
    const int money = c.affordable ? 10000015 - price : 15;
    const int tier = c.affordable ? 1 : 0;
    RunResult r = game.Play("tap-ui UpgradesButton\nwait 1\ntap-ui BuyCookingSpeedUpgrade\nquit\n",
                            c.options);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* run : {"played", "restarted"}) {
        SCOPED_TRACE(run);
        if (run != std::string("played")) {
            r = game.Run({"--frames", "10"});
            ASSERT_EQ(r.exitCode, 0) << r.err;
        }
        json save = game.Save();
        EXPECT_EQ(save["money"], money);
        EXPECT_EQ(save["UpgradeData"]["CookingSpeedUpgrade"], tier) << save["UpgradeData"];
    }
}

INSTANTIATE_TEST_SUITE_P(FarmPlayTest, UpgradeTest,
                         ::testing::Values(
                             // The developer panel's 10,000,000 pays for the second tier.
                             UpgradeCase{"Affordable", {"--dev", "add-money"}, true},
                             // 15 does not reach it: the tap does nothing.
                             UpgradeCase{"TooDear", {}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A save that cannot be read is logged and the game starts from a fresh record.
struct SpoiledSave {
    const char* name;
    std::function<std::string(const std::string& good)> spoil;
};

class SpoiledSaveTest : public ::testing::TestWithParam<SpoiledSave> {};

TEST_P(SpoiledSaveTest, StartsFreshWithTheExceptionLogged) {
    GameFolder game;
    RunResult r = game.Play("select Patty\ndrag-cells 0,0 0,1\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string spoiled = GetParam().spoil(e2e::ReadFile(game.SavePath()));
    WriteBytes(game.SavePath(), spoiled);

    r = game.Play("select Patty\ndrag-cells 2,2\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::istringstream lines(r.err);
    std::string line;
    int exceptions = 0;
    while (std::getline(lines, line))
        if (line.rfind("exception: ", 0) == 0) {
            ++exceptions;
            EXPECT_NE(line.find(game.SavePath()), std::string::npos) << line;
        }
    EXPECT_EQ(exceptions, 1) << r.err;
    // The spoiled file is kept beside the new save, as it was.
    const std::string kept = game.SavePath() + ".unreadable-1";
    EXPECT_NE(r.err.find("info: The save file could not be read and was kept as " + kept),
              std::string::npos)
        << r.err;
    EXPECT_EQ(e2e::ReadFile(kept), spoiled);
    EXPECT_TRUE(std::filesystem::exists(kept));

    json save = game.Save();
    EXPECT_EQ(save["money"], 10);
    ASSERT_EQ(save["ItemObjects"].size(), 1u) << save["ItemObjects"];
    EXPECT_FALSE(CropAt(save, 2, 2).is_null());
    EXPECT_EQ(CellState(save, 0, 0), "");
}

INSTANTIATE_TEST_SUITE_P(
    FarmPlayTest, SpoiledSaveTest,
    ::testing::Values(
        SpoiledSave{"Garbage", [](const std::string&) { return std::string("not a save\n"); }},
        SpoiledSave{"CutInHalf",
                    [](const std::string& good) { return good.substr(0, good.size() / 2); }},
        SpoiledSave{"Empty", [](const std::string&) { return std::string(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A farm saved with nothing growing and no money to plant is topped up once its crops are back,
// with no money change to wait for: the player can plant at once.
TEST(FarmPlayTest, ABrokeFarmWithAnEmptyFieldCanPlantAtTheNextStart) {
    GameFolder game;
    ASSERT_EQ(game.Play("quit\n").exitCode, 0);
    json record = game.Save();
    record["money"] = 0;
    ASSERT_TRUE(game.WriteSave(record));

    RunResult r = game.Play("select Patty\ndrag-cells 0,0\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(CellState(game.Save(), 0, 0), "Filled");
}

// A record from elsewhere may hold any level: the game plays a level that is there.
class SavedLevelTest : public ::testing::TestWithParam<int64_t> {};

TEST_P(SavedLevelTest, OutOfRangeStillGivesAPlayableField) {
    GameFolder game;
    ASSERT_EQ(game.Play("quit\n").exitCode, 0);
    json record = game.Save();
    record["level"] = GetParam();
    ASSERT_TRUE(game.WriteSave(record));

    RunResult r = game.Play("select Patty\ndrag-cells 0,0\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string line =
        "error: The saved level index " + std::to_string(GetParam()) + " is out of range";
    const size_t at = r.err.find(line);
    EXPECT_NE(at, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(line, at + 1), std::string::npos) << r.err;
    json save = game.Save();
    EXPECT_EQ(CellState(save, 0, 0), "Filled");
    EXPECT_GE(save["level"].get<int64_t>(), 0);
    EXPECT_LT(save["level"].get<int64_t>(), 2147483647);
}

INSTANTIATE_TEST_SUITE_P(FarmPlayTest, SavedLevelTest,
                         ::testing::Values(int64_t{2147483647}, int64_t{-1},
                                           int64_t{-2147483647 - 1}),
                         [](const auto& info) {
                             return info.param < 0 ? "Negative" + std::to_string(info.index)
                                                   : std::string("Largest");
                         });

// The developer commands, on a save holding one Patty and 10.
struct DevCase {
    const char* command;
    const char* frames;
    int money;
    std::size_t crops;
};

class DevCommandTest : public ::testing::TestWithParam<DevCase> {};

TEST_P(DevCommandTest, ActsOnTheSavedGame) {
    const DevCase& c = GetParam();
    GameFolder game;
    RunResult r = game.Play("select Patty\ndrag-cells 0,0\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;

    r = game.Run({"--frames", c.frames, "--dev", c.command});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json save = game.Save();
    EXPECT_EQ(save["money"], c.money);
    EXPECT_EQ(save["ItemObjects"].size(), c.crops) << save["ItemObjects"];
}

INSTANTIATE_TEST_SUITE_P(FarmPlayTest, DevCommandTest,
                         ::testing::Values(DevCase{"add-money", "5", 10000010, 1},
                                           // The test burst of 52 lands within a few seconds.
                                           DevCase{"burst", "300", 62, 1},
                                           DevCase{"clear-save", "5", 15, 0}),
                         [](const auto& info) {
                             std::string name = info.param.command;
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

// A script that cannot go on stops at its line, and the run leaves the save as it was.
struct StuckScript {
    const char* name;
    const char* script;
    const char* where;  // ":LINE: what"
};

class StuckScriptTest : public ::testing::TestWithParam<StuckScript> {};

TEST_P(StuckScriptTest, StopsWithItsLineAndKeepsTheSave) {
    GameFolder game;
    RunResult r = game.Play("select Patty\ndrag-cells 0,0\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string before = e2e::ReadFile(game.SavePath());

    r = game.Play(GetParam().script);
    EXPECT_EQ(r.exitCode, 2);
    std::string last = r.err.substr(r.err.rfind('\n', r.err.size() - 2) + 1);
    EXPECT_EQ(last.rfind("grillfield: " + game.folder().File("play2.txt") + GetParam().where, 0),
              0u)
        << r.err;
    EXPECT_EQ(e2e::ReadFile(game.SavePath()), before);
}

INSTANTIATE_TEST_SUITE_P(
    FarmPlayTest, StuckScriptTest,
    ::testing::Values(StuckScript{"UnknownKind", "select Patty\ndrag-cells 0,1\nselect Tofu\n",
                                  ":3: the catalogue has no entry \"Tofu\""},
                      StuckScript{"CellOffTheField", "select Patty\ndrag-cells 0,1 0,9\n",
                                  ":2: the field has no cell 0,6"},
                      StuckScript{"NoSuchButton", "wait 1\ntap-ui Tofu\n",
                                  ":2: there is no button \"Tofu\" on the screen"}),
    [](const auto& info) { return std::string(info.param.name); });

// The phone pausing the game is a save point: what was planted before it is on file even when
// the run then ends without its last save.
// --frames counts every frame of the run, the script's included: a script longer than the
// count is cut off exactly there, and the crop it planted has cooked for just those frames.
TEST(FarmPlayTest, FramesCutALongerScriptAtExactlyThatFrame) {
    auto cooked = [](int frames) {
        GameFolder game;
        RunResult r = game.Play("select Patty\ndrag-cells 0,0\nwait 100\n",
                                {"--frames", std::to_string(frames)});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        json crop = CropAt(game.Save(), 0, 0);
        EXPECT_FALSE(crop.is_null()) << frames;
        return crop.is_null() ? -1.0 : crop["TimeElapsed"].get<double>();
    };
    const double at10 = cooked(10), at40 = cooked(40);
    EXPECT_GE(at10, 0);
    EXPECT_LT(at10, 10.0 / 60);
    EXPECT_NEAR(at40 - at10, 30.0 / 60, 1e-4);
}

// A pause saves (the phone may kill a paused game), but not in a run whose script then fails:
// that run leaves the save byte for byte as the last good run wrote it.
TEST(FarmPlayTest, AFailedScriptLeavesTheSaveAsItFoundItPauseOrNot) {
    GameFolder game;
    ASSERT_EQ(game.Play("select Patty\ndrag-cells 0,0\nquit\n").exitCode, 0);
    const std::string before = e2e::ReadFile(game.SavePath());
    RunResult r = game.Play(
        "select Patty\ndrag-cells 0,1\npause\nresume\nwait 31\ndrag-cells 0,2\nselect Tofu\n");
    ASSERT_EQ(r.exitCode, 2) << r.err;
    EXPECT_EQ(e2e::ReadFile(game.SavePath()), before);
    json save = game.Save();
    EXPECT_EQ(save["money"], 10);
    ASSERT_EQ(save["ItemObjects"].size(), 1u) << save["ItemObjects"];
    EXPECT_FALSE(CropAt(save, 0, 0).is_null());
}

}  // namespace
