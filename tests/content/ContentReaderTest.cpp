/*
 * Holds the content reader to what it accepts, what it refuses and the words of each refusal. Most
 * tests take a minimal document, change one place in it and pass it as text to
 * ContentReader::ReadText; then they check either the fields of the resulting GameContent or the
 * ContentError that Refusal has turned into a string. The tables of names and of setting rules are
 * walked row by row, so a row added to them is tested without a new case here. The shipped
 * game.json is read as well, and held to limits tighter than the reader's own.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "content/ComponentSettings.h"
#include "content/ContentError.h"
#include "content/ContentReader.h"
#include "content/SettingRules.h"
#include "core/CropKinds.h"
#include "flow/LoadTypes.h"
#include "look/CutMeshes.h"
#include "look/SettingProps.h"
#include "look/YardDecorationLooks.h"
#include "support/TempDataFolder.h"
#include "upgrades/UpgradeKinds.h"

namespace gf {
namespace {

// The smallest file the game accepts: one free plot of one cell, one kind, one level.
nlohmann::json MinimalContent() {
    // Each call parses a new document, so a test may change its copy freely. Settings, upgrades
    // and decorations are left out and must stay optional. A later test looks for the earning of 9
    // in the dumped text, so changing that number means changing it there too.
    return nlohmann::json::parse(R"({
      "grid": {"plots": [{"locked": false, "cells": [[0, 0]]}], "prices": [0]},
      "crops": [{"name": "Patty", "size": {"rows": 1, "columns": 1}, "price": 5,
                 "growingTime": 6, "earning": 9, "look": {"mesh": "patty"}}],
      "levels": [{"levelName": "Farm"}],
      "moneyPerLevel": [10]
    })");
}

// Returns the refusal's text, or "(accepted)" when the reader took the document, so one string
// comparison covers both outcomes and a failure prints what really happened. Only ContentError is
// caught: any other exception escapes and fails the test.
std::string Refusal(const std::string& text) {
    try {
        ContentReader::ReadText(text, "content/game.json");
    } catch (const ContentError& e) {
        return e.what();
    }
    return "(accepted)";
}

// The document is turned back into text, so that it goes through the parser as well as through the
// checks.
std::string Refusal(const nlohmann::json& doc) {
    return Refusal(doc.dump());
}

// A level without a field of its own plays the top-level one and sells every kind; one with its
// own keeps the shared cell size.
TEST(ContentReaderTest, EachFarmHasItsFieldCutsAndStarTimes) {
    // The first farm stays as bare as the minimal file has it, and the second names nearly
    // everything. Reading both from one document shows that what Big sets doesn't leak into its
    // neighbour.
    nlohmann::json doc = MinimalContent();
    doc["levels"].push_back(nlohmann::json::parse(R"({
      "levelName": "Big", "crops": ["Patty"], "starSeconds": [600, 900], "endless": true,
      "setting": {"grill": "pit", "ground": [0.1, 0.2, 0.3], "props": ["fence", "logs"]},
      "grid": {"plots": [{"rect": {"row": 0, "column": 0, "rows": 2, "columns": 3}},
                         {"locked": true, "rect": {"row": 2, "column": 0, "rows": 1, "columns": 3}}],
               "prices": [0, 40]}})"));
    // The size stands only in the top-level grid. A farm's grid that holds its own cellSize is
    // refused, as a case further down shows, so Big can get its 1.5 from nowhere else.
    doc["grid"]["cellSize"] = 1.5;
    GameContent c = ContentReader::ReadText(doc.dump(), "content/game.json");
    // An ASSERT, because both levels are indexed below.
    ASSERT_EQ(c.levels.size(), 2u);
    EXPECT_EQ(c.levels[0].grid.rows, 1);
    EXPECT_TRUE(c.levels[0].crops.empty());
    EXPECT_TRUE(c.levels[0].starSeconds.empty());
    EXPECT_FALSE(c.levels[0].endless);
    const LevelContent& big = c.levels[1];
    // The field's size is derived from the plots: the first covers rows 0 and 1, the second row 2,
    // each three columns wide, which gives 3 by 3.
    EXPECT_EQ(big.grid.rows, 3);
    EXPECT_EQ(big.grid.columns, 3);
    EXPECT_FLOAT_EQ(big.grid.cellSize, 1.5f);
    EXPECT_EQ(big.grid.prices, (std::vector<std::int32_t>{0, 40}));
    EXPECT_TRUE(big.grid.plots[1].initiallyLocked);
    EXPECT_EQ(big.crops, std::vector<std::string>{"Patty"});
    EXPECT_EQ(big.starSeconds, (std::vector<std::int32_t>{600, 900}));
    EXPECT_TRUE(big.endless);
    // A farm's setting: what it names, the defaults for the rest.
    EXPECT_EQ(c.levels[0].setting.grill, GrillStyle::Stand);
    EXPECT_TRUE(c.levels[0].setting.props.empty());
    EXPECT_EQ(big.setting.grill, GrillStyle::Pit);
    EXPECT_FLOAT_EQ(big.setting.ground.b, 0.3f);
    EXPECT_FLOAT_EQ(big.setting.sky.g, SettingContent{}.sky.g);
    EXPECT_EQ(big.setting.props, (std::vector<std::string>{"fence", "logs"}));
}

// The other tests rest on this one. If the minimal document were itself refused, a case that
// changes one field could report that fault in place of its own.
TEST(ContentReaderTest, MinimalFileIsRead) {
    GameContent c = ContentReader::ReadText(MinimalContent().dump(), "content/game.json");
    EXPECT_EQ(c.grid.rows, 1);
    EXPECT_EQ(c.grid.columns, 1);
    ASSERT_EQ(c.crops.size(), 1u);
    EXPECT_EQ(c.crops[0].name, "Patty");
    EXPECT_EQ(c.crops[0].size, Coord(1, 1));
}

// One change to the minimal document and the whole refusal it must bring. The pointer may name a
// field that is there, which is replaced, or one that isn't, which is added together with the
// objects on the way to it.
struct BadCase {
    const char* what;
    const char* pointer;  // JSON pointer to change
    const char* value;    // JSON text put there
    const char* expected;
};

TEST(ContentReaderTest, RefusesEachFaultWithItsPath) {
    // Some limits depend on other fields. A rect starting at column 60 may be only 64 - 60 = 4
    // wide, and a cell's index stops at 63. A lone scaleMin of 2 is measured against the default
    // scaleMax. The value 1e39 fits a double but not a float, so it gets through the parser and is
    // refused by the reader's own check.
    const BadCase cases[] = {
        {"zero rows", "/crops/0/size/rows", "0",
         "content/game.json: crops[0].size.rows: must be at least 1, got 0"},
        {"no crops", "/crops", "[]", "content/game.json: crops: must hold at least one crop kind"},
        {"unknown kind", "/crops/0/name", "\"Tofu\"",
         "content/game.json: crops[0].name: must be one of Brisket, Ham, Hog, Meat, MeatSquare, "
         "Patty, Ribs, Roast, Sausage, Steak, Stick, TBone, got \"Tofu\""},
        {"slow cut done too soon", "/crops/0/slow", "true",
         "content/game.json: crops[0].growingTime: of a slow cut must be from 1200 to 28800 s, "
         "got 6"},
        {"hole in the field", "/grid/plots/0/cells", "[[0,0],[1,1]]",
         "content/game.json: grid.plots: the cells must fill the rectangle from (0, 0) to (1, 1); "
         "(0, 1) is missing"},
        {"field not from the origin", "/grid/plots/0/cells", "[[0,1]]",
         "content/game.json: grid.plots: the cells must fill the rectangle from (0, 0) to (0, 1); "
         "(0, 0) is missing"},
        {"cell twice", "/grid/plots/0/cells", "[[0,0],[0,0]]",
         "content/game.json: grid.plots[0]: cell (0, 0) belongs to more than one plot"},
        {"missing price", "/grid/prices", "[]",
         "content/game.json: grid.prices: needs a price for every plot: 1 plots, 0 prices"},
        {"only tutorials", "/levels/0/isTutorialLevel", "true",
         "content/game.json: levels: needs at least one level that is not a tutorial"},
        {"no money per level", "/moneyPerLevel", "[]",
         "content/game.json: moneyPerLevel: must hold at least one amount"},
        {"bad ground colour", "/levels/0/setting/ground", "[1, 1]",
         "content/game.json: levels[0].setting.ground: must be [r, g, b] or [r, g, b, a], got 2 "
         "values"},
        {"one tier", "/upgrades",
         R"([{"type": "ExampleUpgrade", "tiers": [{"price": 1, "value": 1}]}])",
         "content/game.json: upgrades[0].tiers: needs at least two tiers, got 1"},
        {"negative price", "/crops/0/price", "-1",
         "content/game.json: crops[0].price: must be at least 0, got -1"},
        {"order names a stranger", "/levelOrder", R"(["Nowhere"])",
         "content/game.json: levelOrder[0]: names no level: \"Nowhere\""},
        {"time scale in words", "/settings/TimeController/timeScale", "\"fast\"",
         "content/game.json: settings.TimeController.timeScale: must be a number, got a string"},
        {"colour of two values", "/settings/MapCell/lockedColor", "[1, 1]",
         "content/game.json: settings.MapCell.lockedColor: must be [r, g, b] or [r, g, b, a], "
         "got 2 values"},
        {"colour as a number", "/settings/MapCell/unlockedColor", "0.5",
         "content/game.json: settings.MapCell.unlockedColor: must be an array, got a number"},
        {"switch as a number", "/settings/GameController/autoSave", "1",
         "content/game.json: settings.GameController.autoSave: must be true or false, got a "
         "number"},
        {"settings of a component as a list", "/settings/ItemObject", "[]",
         "content/game.json: settings.ItemObject: must be an object"},
        {"a crop's setting only its planting reads", "/settings/ItemObject/sleepingDelay",
         "\"soon\"",
         "content/game.json: settings.ItemObject.sleepingDelay: must be a number, got a string"},
        {"runaway time scale", "/settings/TimeController/timeScale", "1e9",
         "content/game.json: settings.TimeController.timeScale: must be at most 10, got 1e+09"},
        {"standing time", "/settings/TimeController/timeScale", "0",
         "content/game.json: settings.TimeController.timeScale: must be at least 0.1, got 0"},
        {"a burst of millions", "/settings/MoneyParticleController/burstCount", "5000000",
         "content/game.json: settings.MoneyParticleController.burstCount: must be at most 100, "
         "got 5000000"},
        {"an endless delay", "/settings/ItemObject/sleepingDelay", "1e7",
         "content/game.json: settings.ItemObject.sleepingDelay: must be at most 60, got 1e+07"},
        {"frame rate of thousands", "/settings/FPSController/targetFPS", "5000",
         "content/game.json: settings.FPSController.targetFPS: must be at most 240, got 5000"},
        {"a field of a million cells", "/grid/plots/0",
         R"({"rect": {"row": 0, "column": 0, "rows": 1000, "columns": 1000}})",
         "content/game.json: grid.plots[0].rect.rows: must be at most 64, got 1000"},
        {"a rect that runs off the largest field", "/grid/plots/0",
         R"({"rect": {"row": 0, "column": 60, "rows": 1, "columns": 5}})",
         "content/game.json: grid.plots[0].rect.columns: must be at most 4, got 5"},
        {"a far cell", "/grid/plots/0/cells", "[[0, 0], [0, 5000]]",
         "content/game.json: grid.plots[0].cells[1][1]: must be at most 63, got 5000"},
        {"a crop larger than any field", "/crops/0/size/columns", "65",
         "content/game.json: crops[0].size.columns: must be at most 64, got 65"},
        {"a year of growing", "/crops/0/growingTime", "31536000",
         "content/game.json: crops[0].growingTime: must be at most 86400, got 31536000"},
        {"an earning past the money's bits", "/crops/0/earning", "2000000000",
         "content/game.json: crops[0].earning: must be at most 100000000, got 2000000000"},
        {"a bonus that multiplies past it", "/crops/0/bonusMultiplier", "1e6",
         "content/game.json: crops[0].bonusMultiplier: must be at most 10, got 1e+06"},
        {"cells of a kilometre", "/grid/cellSize", "1000",
         "content/game.json: grid.cellSize: must be at most 10, got 1000"},
        {"a farm selling a stranger", "/levels/0/crops", R"(["Patty", "Bacon"])",
         "content/game.json: levels[0].crops[1]: names no crop kind: \"Bacon\""},
        {"a farm selling nothing", "/levels/0/crops", "[]",
         "content/game.json: levels[0].crops: must name at least one kind"},
        {"three star times", "/levels/0/starSeconds", "[60, 120, 180]",
         "content/game.json: levels[0].starSeconds: must be [seconds for three stars, for two]"},
        {"two stars sooner than three", "/levels/0/starSeconds", "[600, 300]",
         "content/game.json: levels[0].starSeconds[1]: must be at least 600, got 300"},
        {"a farm of its own cell size", "/levels/0/grid",
         R"({"cellSize": 2, "plots": [{"cells": [[0, 0]]}], "prices": [0]})",
         "content/game.json: levels[0].grid.cellSize: is set once, in the top-level grid"},
        // A misspelt name is refused where it stands, not left at its default.
        {"a misspelt setting", "/settings/TimeController/timeScael", "2",
         "content/game.json: settings.TimeController.timeScael: is no setting of TimeController"},
        {"a misspelt component", "/settings/TimeControler", R"({"timeScale": 2})",
         "content/game.json: settings.TimeControler: is no component with settings"},
        {"a misspelt crop field", "/crops/0/bonusMultiplierr", "2",
         "content/game.json: crops[0].bonusMultiplierr: is not a field the game reads "
         "(misspelt?)"},
        {"a misspelt top-level field", "/levelOrdr", R"(["Farm"])",
         "content/game.json: levelOrdr: is not a field the game reads (misspelt?)"},
        {"a misspelt plot field", "/grid/plots/0/lockd", "true",
         "content/game.json: grid.plots[0].lockd: is not a field the game reads (misspelt?)"},
        {"a misspelt look", "/crops/0/look/cookd", "[1, 1, 1]",
         "content/game.json: crops[0].look.cookd: is not a field the game reads (misspelt?)"},
        // The two ends of a range, given or left at their defaults, stay in order.
        {"a burst whose slowest icon outruns its fastest", "/settings/MoneyParticleController",
         R"({"speedMin": 900, "speedMax": 800})",
         "content/game.json: settings.MoneyParticleController.speedMin: speedMin must not be "
         "above speedMax"},
        {"a least above the default most", "/settings/MoneyParticleController/scaleMin", "2",
         "content/game.json: settings.MoneyParticleController.scaleMin: scaleMin must not be "
         "above scaleMax"},
        // Tier values are read in the range their effect can take.
        {"a grill that cooks at once", "/upgrades",
         R"([{"type": "CookingSpeedUpgrade", "tiers": [{"price": 0, "value": 1},
                                                        {"price": 5, "value": 1e30}]}])",
         "content/game.json: upgrades[0].tiers[1].value: must be at most 10, got 1e+30"},
        {"a sauce that pays nothing", "/upgrades",
         R"([{"type": "EarningsUpgrade", "tiers": [{"price": 0, "value": 1},
                                                    {"price": 5, "value": 0}]}])",
         "content/game.json: upgrades[0].tiers[1].value: must be at least 0.1, got 0"},
        {"a full-plot bonus that takes", "/upgrades",
         R"([{"type": "FullPlotBonusUpgrade", "tiers": [{"price": 0, "value": 1.5},
                                                         {"price": 5, "value": 0.5}]}])",
         "content/game.json: upgrades[0].tiers[1].value: must be at least 1, got 0.5"},
        {"an example value past a float", "/upgrades",
         R"([{"type": "ExampleUpgrade", "tiers": [{"price": 0, "value": 1},
                                                   {"price": 5, "value": 1e39}]}])",
         "content/game.json: upgrades[0].tiers[1].value: must be a finite number, got 1e+39"},
        {"free decoration", "/decorations", R"([{"name": "lights", "price": 0}])",
         "content/game.json: decorations[0].price: must be at least 1, got 0"},
        {"decoration dearer than money goes", "/decorations",
         R"([{"name": "lights", "price": 200000000}])",
         "content/game.json: decorations[0].price: must be at most 100000000, got 200000000"},
        {"price that never grows", "/decorations",
         R"([{"name": "trophy", "price": 5, "priceGrowth": 1}])",
         "content/game.json: decorations[0].priceGrowth: must be at least 1.01, got 1"},
        {"decoration twice", "/decorations",
         R"([{"name": "lights", "price": 5}, {"name": "lights", "price": 9}])",
         "content/game.json: decorations[1].name: \"lights\" is listed twice"},
        {"decoration with a stray key", "/decorations",
         R"([{"name": "lights", "price": 5, "colour": "red"}])",
         "content/game.json: decorations[0].colour: is not a field the game reads (misspelt?)"},
        {"a farm's field with a hole", "/levels/0/grid",
         R"({"plots": [{"cells": [[0, 0], [1, 1]]}], "prices": [0]})",
         "content/game.json: levels[0].grid.plots: the cells must fill the rectangle from (0, 0) "
         "to (1, 1); (0, 1) is missing"},
    };
    for (const auto& c : cases) {
        // A fresh document for each case, so that faults don't add up and hide one another.
        nlohmann::json doc = MinimalContent();
        // The value is parsed as JSON, which is why a string in the table carries its own inner
        // quotes. Assigning through the pointer creates missing parents, such as "settings" and
        // the component under it.
        doc[nlohmann::json::json_pointer(c.pointer)] = nlohmann::json::parse(c.value);
        // The whole message is compared, so rewording a refusal or changing a limit in the reader
        // means changing its case here too.
        EXPECT_EQ(Refusal(doc.dump()), c.expected) << c.what;
    }
}

// Settings in range are taken as given; what the file leaves out keeps the component's default.
TEST(ContentReaderTest, SettingsInRangeAreReadBackByTheBuilders) {
    nlohmann::json doc = MinimalContent();
    // A whole number in the file, read back below as a Float: a setting of that kind takes either
    // form of number.
    doc["settings"]["TimeController"]["timeScale"] = 2;
    doc["settings"]["MapCell"]["lockedColor"] = {0.1, 0.2, 0.3};
    doc["settings"]["MoneyParticleController"]["burstCount"] = 9;
    GameContent c = ContentReader::ReadText(doc.dump(), "content/game.json");
    EXPECT_FLOAT_EQ(ComponentSettings(c, "TimeController").Float("timeScale"), 2);
    Color locked = ComponentSettings(c, "MapCell").ColorValue("lockedColor");
    EXPECT_FLOAT_EQ(locked.g, 0.2f);
    // Only three numbers were given, so the alpha is filled in as 1.
    EXPECT_FLOAT_EQ(locked.a, 1);
    EXPECT_EQ(ComponentSettings(c, "MoneyParticleController").Int("burstCount"), 9);
    // Not given: the default, for a component named and for one not named at all.
    EXPECT_EQ(ComponentSettings(c, "MoneyParticleController").Float("speedMin"), 300);
    EXPECT_TRUE(ComponentSettings(c, "GameController").Bool("autoSave"));
}

// Two faults that come before any value can be checked: a required field that isn't there, and
// text that doesn't parse at all.
TEST(ContentReaderTest, MissingFieldAndBrokenJsonAreNamed) {
    nlohmann::json doc = MinimalContent();
    doc.erase("levels");
    EXPECT_EQ(Refusal(doc.dump()), "content/game.json: levels: is missing");
    try {
        ContentReader::ReadText("{\"grid\": ", "content/game.json");
        // Reached only if nothing was thrown. FAIL records the failure and returns from the test,
        // so broken text can't pass by being accepted.
        FAIL() << "broken JSON accepted";
    } catch (const ContentError& e) {
        // rfind with position 0 tests whether the text starts with the prefix. What follows is
        // left open, so the parser's own wording may change without breaking this test.
        EXPECT_EQ(std::string(e.what()).rfind("content/game.json: not valid JSON", 0), 0u)
            << e.what();
    }
}

// The shipped farm is what players get: hold it to the promises made to them.
TEST(ContentReaderTest, ShippedFarmIsPlayable) {
    GameContent c = ContentReader::ReadFile(GRILLFIELD_SOURCE_DIR "/content/game.json");
    // An ASSERT, since plot 0 is indexed right after it.
    ASSERT_GE(c.grid.plots.size(), 4u);
    EXPECT_FALSE(c.grid.plots[0].initiallyLocked);
    EXPECT_EQ(c.grid.plots[0].cells.front(), Coord(0, 0));
    // Plot 0 is the one the player starts with, so it must be open; the loop starts at 1 and wants
    // all the others locked.
    for (std::size_t i = 1; i < c.grid.plots.size(); ++i) {
        EXPECT_TRUE(c.grid.plots[i].initiallyLocked) << i;
        // Prices must rise strictly from one locked plot to the next. The comparison starts at the
        // third plot, so the price of plot 1 is not held against that of the open plot 0.
        if (i > 1) {
            EXPECT_GT(c.grid.prices[i], c.grid.prices[i - 1]) << i;
        }
    }
    // As many as the kinds listed in the refusal of an unknown crop name above. A new kind on sale
    // changes this number.
    EXPECT_EQ(c.crops.size(), 12u);
    const CropContent* patty = c.FindCrop("Patty");
    ASSERT_NE(patty, nullptr);
    EXPECT_LE(patty->price, 15);  // a new record holds 15
    for (const auto& crop : c.crops) {
        EXPECT_GE(crop.growingTime, 3) << crop.name;
        // A short cut cooks while the player watches; a slow one while the player is away.
        EXPECT_LE(crop.growingTime, crop.slow ? 8 * 3600 : 300) << crop.name;
        // Strictly more, so that a crop sold at its plain earning still leaves a profit.
        EXPECT_GT(crop.earning, crop.price) << crop.name;
    }
}

// One row of an upgrade besides, so that every table a name of the file must come from is
// read.
nlohmann::json OneUpgradeContent() {
    // The table test swaps the upgrade's type for each kind in turn while the tiers stay as they
    // are. The values 1 and 1.5 must therefore lie in the range of every kind; a kind that refused
    // either would fail there, though its name was read correctly. There are two tiers because the
    // reader refuses fewer.
    nlohmann::json doc = MinimalContent();
    doc["upgrades"] = nlohmann::json::parse(R"([{"type": "CookingSpeedUpgrade",
        "tiers": [{"price": 0, "value": 1}, {"price": 10, "value": 1.5}]}])");
    doc["decorations"] = nlohmann::json::parse(R"([{"name": "lights", "price": 100}])");
    return doc;
}

// For tables that hold bare strings. A const char* matches this and the template below equally
// well, and overload resolution then prefers the function that is no template.
std::string NameOf(const char* name) {
    return name;
}
// For tables whose rows are structs; anything with a name that converts to a string will do.
template <class Row>
std::string NameOf(const Row& row) {
    return row.name;
}

// Joins the names with ", " in the table's own order, with no separator before the first. A
// refusal must list them in that same order to match.
template <class Table>
std::string Listed(const Table& table) {
    std::string out;
    for (const auto& row : table) out += (out.empty() ? "" : ", ") + std::string(NameOf(row));
    return out;
}

// One field whose value must come from a table. The same place is written twice, as the JSON
// pointer used to change it and as the reader's path: /crops/0/look/mesh is crops[0].look.mesh.
// The names are kept joined, for the message, and one by one, for the loop.
struct TableCase {
    const char* pointer;
    const char* path;  // as the refusal names it
    std::string names;
    std::vector<std::string> each;
};

TEST(ContentReaderTest, EveryNameOfATableIsTakenAndAnyOtherRefusedWithTheWholeTable) {
    // Generic because each table has its own row type. Copying the names into strings lets the
    // cases share one struct.
    auto all = [](const auto& table) {
        std::vector<std::string> out;
        for (const auto& row : table) out.push_back(NameOf(row));
        return out;
    };
    const TableCase cases[] = {
        {"/crops/0/name", "crops[0].name", Listed(kCropKindNames), all(kCropKindNames)},
        {"/crops/0/look/mesh", "crops[0].look.mesh", Listed(kCutMeshes), all(kCutMeshes)},
        {"/upgrades/0/type", "upgrades[0].type", Listed(kUpgradeKinds), all(kUpgradeKinds)},
        {"/loadingType", "loadingType", Listed(kLoadTypes), all(kLoadTypes)},
        {"/levels/0/setting/grill", "levels[0].setting.grill", Listed(kGrillStyles),
         all(kGrillStyles)},
        {"/levels/0/setting/props/0", "levels[0].setting.props[0]", Listed(kSettingProps),
         all(kSettingProps)},
        {"/decorations/0/name", "decorations[0].name", Listed(kYardDecorationLooks),
         all(kYardDecorationLooks)},
    };
    for (const TableCase& c : cases) {
        // The base document has no "setting" under its level. On assignment the library turns a
        // missing value into an array when the next step is a number and into an object otherwise,
        // so /setting/props/0 makes a list of one.
        const nlohmann::json::json_pointer at(c.pointer);
        for (const std::string& name : c.each) {
            // Only this one field changes, so a name must be accepted beside the rest of the base
            // document: each crop kind as a one-cell cut of 6 s, each mesh on a Patty.
            nlohmann::json doc = OneUpgradeContent();
            doc[at] = name;
            EXPECT_EQ(Refusal(doc), "(accepted)") << c.path << " = " << name;
        }
        nlohmann::json doc = OneUpgradeContent();
        // A name that none of these tables may hold. The refusal must print the whole table, so a
        // row missing from the message fails here.
        doc[at] = "Tofu";
        EXPECT_EQ(Refusal(doc), std::string("content/game.json: ") + c.path + ": must be one of " +
                                    c.names + ", got \"Tofu\"");
    }
}

// Each row's default is a value its own check takes, and a value past its range (or of the
// wrong kind) is refused naming the row's path.
TEST(ContentReaderTest, EverySettingsDefaultPassesItsOwnCheckAndAnOutsiderIsRefused) {
    // For each rule two values are made, its own default and one its check must turn away, and
    // both go through the reader as a file would bring them.
    for (const SettingRule& rule : kSettingRules) {
        const std::string component(rule.component), key(rule.key);
        const std::string path = "content/game.json: settings." + component + "." + key + ": ";
        nlohmann::json given;
        nlohmann::json outside;
        switch (rule.kind) {
            case SettingKind::Bool:
                // The default is stored as a number for this kind too, with anything but 0 meaning
                // true. A switch has no range, so its outsider is a value of the wrong kind.
                given = rule.fallback != 0;
                outside = "yes";
                break;
            case SettingKind::Int:
                given = static_cast<std::int64_t>(rule.fallback);
                // One past the largest allowed: a burstCount of at most 100 is tried with 101. The
                // sum is done in 64 bits, so a maximum at the top of a 32-bit int wouldn't
                // overflow.
                outside = static_cast<std::int64_t>(rule.max) + 1;
                break;
            case SettingKind::Float:
                given = rule.fallback;
                // Well past the top: a timeScale of at most 10 is tried with 21. The added 1 keeps
                // the value outside even where the maximum is 0.
                outside = rule.max * 2 + 1;
                break;
            case SettingKind::Colour:
                // Four plain numbers in braces become a JSON array, the form a colour has in the
                // file. A single number is then the wrong kind.
                given = {rule.colour.r, rule.colour.g, rule.colour.b, rule.colour.a};
                outside = 0.5;
                break;
        }
        // The default is also compared with the range directly, so a bad row is named by its
        // component and key. Switches and colours have no range to compare.
        if (rule.kind == SettingKind::Int || rule.kind == SettingKind::Float) {
            EXPECT_GE(rule.fallback, rule.min) << component << "." << key;
            EXPECT_LE(rule.fallback, rule.max) << component << "." << key;
        }
        nlohmann::json doc = OneUpgradeContent();
        // The setting stands alone in its component, so one end of a pair, such as speedMin, is
        // checked against the default of the other end. The defaults have to be in order among
        // themselves too.
        doc["settings"][component][key] = given;
        EXPECT_EQ(Refusal(doc), "(accepted)") << component << "." << key;
        doc["settings"][component][key] = outside;
        // Only the start of the message is compared, up to the path and its colon, because the
        // reason after it differs from kind to kind.
        EXPECT_EQ(Refusal(doc).rfind(path, 0), 0u) << Refusal(doc);
    }
}

// Each name of the level list's run-on is read as its own way, the default where none is given.
TEST(ContentReaderTest, TheLoadingTypeIsReadFromItsTable) {
    // The minimal file names no loadingType, so this is the default.
    EXPECT_EQ(ContentReader::ReadText(MinimalContent().dump(), "content/game.json").loadingType,
              LoadType::StartOver);
    // Beyond the name being accepted, each must arrive as the type in its own row; two rows mixed
    // up in the reader would fail here.
    for (const LoadTypeName& row : kLoadTypes) {
        nlohmann::json doc = MinimalContent();
        doc["loadingType"] = row.name;
        EXPECT_EQ(ContentReader::ReadText(doc.dump(), "content/game.json").loadingType, row.type)
            << row.name;
    }
}

}  // namespace
}  // namespace gf

namespace gf {
namespace {

// Text no document can hold: a number past a double and nesting thousands deep are one line
// each, naming where they stand, and never a crash on the way.
TEST(ContentReaderTest, ANumberOutOfRangeOrNestingTooDeepIsNamed) {
    std::string text = MinimalContent().dump();
    // dump() without an indent writes no spaces, so this is exactly how the field stands in the
    // text.
    const std::string earning = "\"earning\":9";
    // Without this check, a changed earning would make find return npos, and replace would throw
    // instead of saying what is wrong.
    ASSERT_NE(text.find(earning), std::string::npos);
    std::string huge = text;
    // Put in as text because a double ends near 1.8e308: a JSON value built in code couldn't carry
    // 1e400 to the reader.
    huge.replace(huge.find(earning), earning.size(), "\"earning\":1e400");
    EXPECT_EQ(Refusal(huge),
              "content/game.json: crops[0].earning: the number 1e400 is out of range");

    for (std::size_t depth : {65u, 5000u, 200000u}) {
        std::string deep = text;
        // Inserted just before the last character, the closing brace of the document, so
        // "settings" becomes its last member.
        deep.insert(deep.size() - 1,
                    ",\"settings\":" + std::string(depth, '[') + std::string(depth, ']'));
        std::string path = "settings";
        // The document itself is level 1 and the settings list level 2, so settings followed by n
        // times [0] stands at level n + 2. With 63 that is level 65, the first one too deep. The
        // path is therefore the same for all three depths, however much nesting follows.
        for (int i = 0; i < 63; ++i) path += "[0]";
        // Compared whole, printed cut short: a wrong path could be thousands of levels long.
        const std::string said = Refusal(deep);
        EXPECT_TRUE(said == "content/game.json: " + path + ": nested more than 64 levels deep")
            << depth << ": " << said.substr(0, 200) << " (" << said.size() << " characters)";
    }
    // As deep as the limit is still read (and refused for what it is, not for its depth).
    std::string deepest = text;
    // 63 lists inside the document make 64 levels, exactly the limit.
    deepest.insert(deepest.size() - 1,
                   ",\"settings\":" + std::string(63, '[') + std::string(63, ']'));
    EXPECT_EQ(Refusal(deepest), "content/game.json: settings: must be an object");
}

// Only a regular file is content: a folder, a device or a FIFO is refused at once (a FIFO
// would otherwise wait for a writer for ever), and so is a file far larger than content.
TEST(ContentReaderTest, OnlyARegularFileOfContentSizeIsRead) {
    TempDataFolder folder;
    const std::string fifo = folder.File("fifo.json");
    // An ASSERT, because without the FIFO the path would name nothing and the case below would
    // test something else.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string large = folder.File("large.json");
    { std::ofstream(large) << " "; }
    // truncate needs a file that exists, so the stream above is closed by its own block first. The
    // file grows to 5 * 1024 * 1024 = 5242880 bytes, past the limit of 4194304.
    ASSERT_EQ(::truncate(large.c_str(), 5 * 1024 * 1024), 0);
    // These refusals start with the path handed to ReadFile. /dev/zero would deliver bytes without
    // end, so a reader that simply read to the end of the file would not come back from it.
    const std::pair<std::string, std::string> cases[] = {
        {folder.path(), folder.path() + ": is not a regular file"},
        {"/dev/zero", "/dev/zero: is not a regular file"},
        {fifo, fifo + ": is not a regular file"},
        {large, large + ": is larger than 4194304 bytes, too large to be content"},
    };
    for (const auto& [path, expected] : cases) {
        try {
            ContentReader::ReadFile(path);
            // ADD_FAILURE lets the loop go on to the remaining paths, where FAIL would leave the
            // test.
            ADD_FAILURE() << path << " was read";
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), expected);
        }
    }
    // The other side of the rule: a regular file of ordinary size still gets through, here with
    // its four farms.
    EXPECT_EQ(ContentReader::ReadFile(GRILLFIELD_SOURCE_DIR "/content/game.json").levels.size(),
              4u);
}

}  // namespace
}  // namespace gf
