// The reader takes every name of the game's fixed tables where a file may give one, and refuses
// any other with a message that lists the whole table; the settings' rows hold their own
// defaults and ranges.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "content/ComponentSettings.h"
#include "content/ContentError.h"
#include "content/ContentReader.h"
#include "content/SettingRules.h"
#include "core/CropKinds.h"
#include "look/CutMeshes.h"
#include "upgrades/UpgradeKinds.h"

namespace gf {
namespace {

// Builds a fresh document on each call that the reader accepts as it is, so a test can overwrite
// one entry and know that a refusal comes from that entry alone. It has no "settings" object; the
// settings test creates it by assigning through operator[].
nlohmann::json OneCropContent() {
    return nlohmann::json::parse(R"({
      "grid": {"plots": [{"locked": false, "cells": [[0, 0]]}], "prices": [0]},
      "crops": [{"name": "Patty", "size": {"rows": 1, "columns": 1}, "price": 5,
                 "growingTime": 6, "earning": 9, "look": {"mesh": "patty"}}],
      "levels": [{"levelName": "Farm"}],
      "moneyPerLevel": [10],
      "upgrades": [{"type": "CookingSpeedUpgrade",
                    "tiers": [{"price": 0, "value": 1}, {"price": 10, "value": 1.5}]}]
    })");
}

// Turns the reader's outcome into one string, so acceptance and refusal are compared the same way.
// The document is dumped to text first and goes through the reader's own parsing. Only
// ContentError is caught; any other exception escapes and fails the test.
std::string Refusal(const nlohmann::json& doc) {
    try {
        ContentReader::ReadText(doc.dump(), "game.json");
    } catch (const ContentError& e) {
        return e.what();
    }
    return "(accepted)";
}

// The two overloads let Listed and the test walk both a table of plain C strings and a table of
// rows with a name member.
std::string NameOf(const char* name) {
    return name;
}
template <class Row>
std::string NameOf(const Row& row) {
    return row.name;
}

template <class Table>
std::string Listed(const Table& table) {
    std::string out;
    // The separator is left out only while the output is still empty, so names A and B give "A,
    // B", in table order, as the refusal must list them.
    for (const auto& row : table) out += (out.empty() ? "" : ", ") + std::string(NameOf(row));
    return out;
}

struct TableCase {
    const char* pointer;
    const char* path;  // as the refusal names it
    std::string names;
    std::vector<std::string> each;
};

TEST(NameTablesTest, EveryNameOfATableIsTakenAndAnyOtherRefusedWithTheWholeTable) {
    auto all = [](const auto& table) {
        std::vector<std::string> out;
        for (const auto& row : table) out.push_back(NameOf(row));
        return out;
    };
    const TableCase cases[] = {
        {"/crops/0/name", "crops[0].name", Listed(kCropKindNames), all(kCropKindNames)},
        {"/crops/0/look/mesh", "crops[0].look.mesh", Listed(kCutMeshes), all(kCutMeshes)},
        {"/upgrades/0/type", "upgrades[0].type", Listed(kUpgradeKinds), all(kUpgradeKinds)},
    };
    for (const TableCase& c : cases) {
        const nlohmann::json::json_pointer at(c.pointer);
        for (const std::string& name : c.each) {
            nlohmann::json doc = OneCropContent();
            doc[at] = name;
            EXPECT_EQ(Refusal(doc), "(accepted)") << c.path << " = " << name;
        }
        // Starts from a fresh document again, so only the unknown name can be refused. "Tofu" must
        // stay out of all three tables for this to hold.
        nlohmann::json doc = OneCropContent();
        doc[at] = "Tofu";
        EXPECT_EQ(Refusal(doc), std::string("game.json: ") + c.path + ": must be one of " +
                                    c.names + ", got \"Tofu\"");
    }
}

// Each row's default is a value its own check takes, and a value past its range (or of the
// wrong kind) is refused naming the row's path.
TEST(NameTablesTest, EverySettingsDefaultPassesItsOwnCheckAndAnOutsiderIsRefused) {
    for (const SettingRule& rule : kSettingRules) {
        const std::string component(rule.component), key(rule.key);
        const std::string path = "game.json: settings." + component + "." + key + ": ";
        nlohmann::json given;
        nlohmann::json outside;
        switch (rule.kind) {
            case SettingKind::Bool:
                given = rule.fallback != 0;
                outside = "yes";
                break;
            case SettingKind::Int:
                given = static_cast<std::int64_t>(rule.fallback);
                // Widened to 64 bits before adding one, so a maximum at the top of int would not
                // overflow.
                outside = static_cast<std::int64_t>(rule.max) + 1;
                break;
            case SettingKind::Float:
                given = rule.fallback;
                // Doubling alone would leave a maximum of 0 inside its range; adding one gives 1,
                // which is outside.
                outside = rule.max * 2 + 1;
                break;
            case SettingKind::Colour:
                given = {rule.colour.r, rule.colour.g, rule.colour.b, rule.colour.a};
                // A colour is given as an array of four channels, so a single number is of the
                // wrong kind.
                outside = 0.5;
                break;
        }
        if (rule.kind == SettingKind::Int || rule.kind == SettingKind::Float) {
            EXPECT_GE(rule.fallback, rule.min) << component << "." << key;
            EXPECT_LE(rule.fallback, rule.max) << component << "." << key;
        }
        nlohmann::json doc = OneCropContent();
        doc["settings"][component][key] = given;
        EXPECT_EQ(Refusal(doc), "(accepted)") << component << "." << key;
        doc["settings"][component][key] = outside;
        // rfind from position 0 can match only at the start, so this checks the prefix with the
        // setting's path and leaves the rest of the message free.
        EXPECT_EQ(Refusal(doc).rfind(path, 0), 0u) << Refusal(doc);
    }
}

}  // namespace
}  // namespace gf
