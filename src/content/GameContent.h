// Everything the authors decide, as read from content/game.json: the field, the crop kinds,
// the levels, the upgrades and the components' settings. Plain data; the scene builder turns
// it into objects. ContentReader has already checked every value when one of these exists.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/Coord.h"
#include "flow/LoadTypes.h"
#include "look/SettingProps.h"
#include "platform/math.h"

namespace gf {

struct PlotContent {
    std::string name;
    bool initiallyLocked = false;
    std::vector<Coord> cells;  // row by row, as authored
};

struct GridContent {
    float cellSize = 1.0f;             // metres between cell centres
    float cellGap = 0.06f;             // the strip of soil shown between neighbouring cells
    std::vector<PlotContent> plots;    // in the order they are offered for sale
    std::vector<std::int32_t> prices;  // one per plot, same order
    std::int32_t rows = 0;             // derived: the rectangle the cells fill
    std::int32_t columns = 0;
};

struct CropLook {
    std::string mesh;  // which procedural cut: steak, tbone, ribs, sausage, ...
    Color raw{0.85f, 0.35f, 0.38f, 1.0f};
    Color cooked{0.55f, 0.30f, 0.16f, 1.0f};
    Color outline{1.0f, 0.85f, 0.2f, 1.0f};
};

struct CropContent {
    std::string name;  // the template's name and the kind's class: "Patty", "TBone", ...
    Coord size{1, 1};  // Row = rows, Column = columns
    std::int32_t price = 0;
    std::int32_t growingTime = 0;  // seconds
    std::int32_t earning = 0;
    float bonusMultiplier = 1.5f;
    // A cut for time away: it grows for long (20 minutes to 8 hours) and pays far more a
    // harvest, but less a second than the short cuts. Players who stay leave it alone.
    bool slow = false;
    CropLook look;
};

// The place a farm's grill stands in: how the grill is built, the colours of the yard and which
// props stand round it (names of look/SettingProps.h).
struct SettingContent {
    GrillStyle grill = GrillStyle::Stand;  // a firebox on legs, or a brick pit on the ground
    Color sky{0.55f, 0.78f, 0.55f, 1};     // what shows past the far edge of the ground
    Color ground{0.42f, 0.62f, 0.3f, 1};
    Color body{0.2f, 0.2f, 0.22f, 1};    // the firebox or the pit's walls
    Color trim{0.12f, 0.12f, 0.13f, 1};  // the grill's rim and legs, the pit's coping
    Color coals{1.0f, 0.45f, 0.12f, 1};  // the embers at their brightest
    Color grass{0.3f, 0.55f, 0.22f, 1};
    Color flowers{0.98f, 0.9f, 0.4f, 1};
    Color wood{0.62f, 0.42f, 0.24f, 1};
    Color fence{0.95f, 0.93f, 0.88f, 1};
    std::vector<std::string> props;
};

// One farm: its own field, the cuts its catalogue offers, how fast a finish earns its stars,
// and whether it ever ends.
struct LevelContent {
    std::string levelName;
    bool isTutorialLevel = false;
    GridContent grid;                // the level's own "grid", else a copy of the top-level one
    std::vector<std::string> crops;  // kinds on the catalogue here; empty = every kind
    // Finished within starSeconds[0] seconds of play: three stars; within [1]: two; else one.
    std::vector<std::int32_t> starSeconds;
    bool endless = false;  // buying its last plot does not finish it
    SettingContent setting;
};

struct UpgradeTierContent {
    std::int32_t price = 0;
    float value = 0.0f;
};

struct UpgradeContent {
    std::string type;  // the upgrade class, e.g. "ExampleUpgrade"
    std::string title;
    std::vector<UpgradeTierContent> tiers;
};

// Something for the yard, bought with money once the farm has nothing else to sell, or before:
// it stands round the grill on every farm from then on. With a price growth it can be bought
// again and again, each time dearer by that factor (up to the dearest price a content holds),
// and one more of it shows each time, up to what its look can stand.
struct DecorationContent {
    std::string name;  // which decoration (look/YardDecorationLooks.h)
    std::string title;
    std::int32_t price = 0;
    float priceGrowth = 0;  // 0: bought once
};

struct GameContent {
    std::string file;  // where it was read from, for messages
    GridContent grid;
    std::vector<CropContent> crops;  // in catalogue order
    bool alternativeEconomy = false;
    std::vector<LevelContent> levels;
    std::vector<std::string> levelOrder;  // level names; empty = the levels as listed
    LoadType loadingType = LoadType::StartOver;
    std::vector<std::int32_t> moneyPerLevel;
    std::vector<UpgradeContent> upgrades;
    std::vector<DecorationContent> decorations;  // in the yard's order
    // The components' other settings by component name ("GameController", "Map", ...):
    // the scene builder applies each, with the component's own defaults where a key is absent.
    std::map<std::string, nlohmann::json> settings;

    const CropContent* FindCrop(const std::string& name) const;
    // One component's settings; an empty object when the file gives none.
    const nlohmann::json& Settings(const std::string& component) const;
};

}  // namespace gf
