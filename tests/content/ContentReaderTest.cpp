#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "content/ContentError.h"
#include "content/ContentReader.h"

namespace gf {
namespace {

// The smallest file the game accepts: one free plot of one cell, one kind, one level.
nlohmann::json MinimalContent() {
    return nlohmann::json::parse(R"({
      "grid": {"plots": [{"locked": false, "cells": [[0, 0]]}], "prices": [0]},
      "crops": [{"name": "Patty", "size": {"rows": 1, "columns": 1}, "price": 5,
                 "growingTime": 6, "earning": 9, "look": {"mesh": "patty"}}],
      "levels": [{"levelName": "Farm"}],
      "moneyPerLevel": [10]
    })");
}

std::string Refusal(const nlohmann::json& doc) {
    try {
        ContentReader::ReadText(doc.dump(), "content/game.json");
    } catch (const ContentError& e) {
        return e.what();
    }
    return "(accepted)";
}

TEST(ContentReaderTest, MinimalFileIsRead) {
    GameContent c = ContentReader::ReadText(MinimalContent().dump(), "content/game.json");
    EXPECT_EQ(c.grid.rows, 1);
    EXPECT_EQ(c.grid.columns, 1);
    ASSERT_EQ(c.crops.size(), 1u);
    EXPECT_EQ(c.crops[0].name, "Patty");
    EXPECT_EQ(c.crops[0].size, Coord(1, 1));
}

struct BadCase {
    const char* what;
    const char* pointer;  // JSON pointer to change
    const char* value;    // JSON text put there
    const char* expected;
};

TEST(ContentReaderTest, RefusesEachFaultWithItsPath) {
    const BadCase cases[] = {
        {"zero rows", "/crops/0/size/rows", "0",
         "content/game.json: crops[0].size.rows: must be at least 1, got 0"},
        {"no crops", "/crops", "[]", "content/game.json: crops: must hold at least one crop kind"},
        {"unknown kind", "/crops/0/name", "\"Tofu\"",
         "content/game.json: crops[0].name: must be one of Meat, MeatSquare, Patty, Ribs, "
         "Sausage, Steak, Stick, TBone, got \"Tofu\""},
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
        {"one tier", "/upgrades",
         R"([{"type": "ExampleUpgrade", "tiers": [{"price": 1, "value": 1}]}])",
         "content/game.json: upgrades[0].tiers: needs at least two tiers, got 1"},
        {"negative price", "/crops/0/price", "-1",
         "content/game.json: crops[0].price: must be at least 0, got -1"},
        {"order names a stranger", "/levelOrder", R"(["Nowhere"])",
         "content/game.json: levelOrder[0]: names no level: \"Nowhere\""},
    };
    for (const auto& c : cases) {
        nlohmann::json doc = MinimalContent();
        doc[nlohmann::json::json_pointer(c.pointer)] = nlohmann::json::parse(c.value);
        EXPECT_EQ(Refusal(doc), c.expected) << c.what;
    }
}

TEST(ContentReaderTest, MissingFieldAndBrokenJsonAreNamed) {
    nlohmann::json doc = MinimalContent();
    doc.erase("levels");
    EXPECT_EQ(Refusal(doc), "content/game.json: levels: is missing");
    try {
        ContentReader::ReadText("{\"grid\": ", "content/game.json");
        FAIL() << "broken JSON accepted";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("content/game.json: not valid JSON", 0), 0u)
            << e.what();
    }
}

// The shipped farm is what players get: hold it to the promises made to them.
TEST(ContentReaderTest, ShippedFarmIsPlayable) {
    GameContent c = ContentReader::ReadFile(GRILLFIELD_SOURCE_DIR "/content/game.json");
    ASSERT_GE(c.grid.plots.size(), 4u);
    EXPECT_FALSE(c.grid.plots[0].initiallyLocked);
    EXPECT_EQ(c.grid.plots[0].cells.front(), Coord(0, 0));
    for (std::size_t i = 1; i < c.grid.plots.size(); ++i) {
        EXPECT_TRUE(c.grid.plots[i].initiallyLocked) << i;
        if (i > 1) {
            EXPECT_GT(c.grid.prices[i], c.grid.prices[i - 1]) << i;
        }
    }
    EXPECT_EQ(c.crops.size(), 8u);
    const CropContent* patty = c.FindCrop("Patty");
    ASSERT_NE(patty, nullptr);
    EXPECT_LE(patty->price, 15);  // a new record holds 15
    for (const auto& crop : c.crops) {
        EXPECT_GE(crop.growingTime, 3) << crop.name;
        EXPECT_LE(crop.growingTime, 300) << crop.name;
        EXPECT_GT(crop.earning, crop.price) << crop.name;
    }
}

}  // namespace
}  // namespace gf
