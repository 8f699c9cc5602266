// GameExtras: what the game keeps beside the saved record, in a file of its own (the record's
// shape is the one other readers of the save know, and stays so).
//
// Everything here is optional to the game: without the file the farm plays on as before, only
// without the extras (no cooking while away, orders start afresh). The file is JSON; a member
// that is missing takes its default, a member of the wrong kind makes the whole file unreadable.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/Coord.h"
#include "core/CropBonuses.h"

namespace gf {

// One of the day's orders: a task for a short session and what it pays.
struct DailyOrder {
    enum class Kind { Harvest, Fill, Earn };
    static constexpr int kMostOrders = 3;

    Kind kind = Kind::Harvest;
    std::string crop;    // Harvest: the kind to harvest
    int64_t target = 1;  // crops harvested, plots filled, money earned
    int64_t progress = 0;
    int32_t reward = 0;
    bool done = false;  // paid out

    static const char* KindName(Kind kind);
};

class GameExtras {
  public:
    static constexpr int32_t kFormat = 1;

    // The wall clock (seconds since 1970, UTC) when the record was last saved; 0: never.
    double lastSaveWallClock = 0;

    // The day's orders: the local day they are for (days since 1970), the days played in a row
    // up to then, and the orders themselves.
    int64_t ordersDay = 0;
    int32_t streak = 0;
    std::vector<DailyOrder> orders;

    // The franchise: how many times the game was started over from the endless farm, the
    // bonus every harvest pays since (a multiplier, 1: none) and the money ever harvested.
    int32_t franchiseLevel = 0;
    double franchiseBonus = 1;
    double lifetimeEarnings = 0;

    // The yard's decorations the player bought, by name: how many of each (1 for one bought
    // once). They stand on every farm and stay through a new franchise.
    static constexpr size_t kMostDecorations = 32;
    static constexpr int32_t kMostOfADecoration = 1'000'000;
    std::map<std::string, int32_t> decorations;

    // The first session's parting tip (plant a slow cut before leaving) was given.
    bool slowCutSuggested = false;

    // The full-plot bonus each growing crop was given, by its farm (the level index) and its
    // start cell: a crop pays what it got, whatever becomes of its plot or the bonus tiers
    // before its harvest. A field holds at most 64 × 64 cells, so at most that many crops.
    static constexpr size_t kMostCropBonuses = 64 * 64;
    using CropKey = CropBonuses::Key;
    CropBonuses cropBonuses;

    void KeepCropBonus(int32_t level, Coord startCell, float multiplier);
    void ForgetCropBonus(int32_t level, Coord startCell);
    std::optional<float> KeptCropBonus(int32_t level, Coord startCell) const;

    nlohmann::ordered_json ToJson() const;
    // The extras of such an object, or nullptr with `error` naming the member that is wrong.
    static std::shared_ptr<GameExtras> FromJson(const nlohmann::json& j, std::string& error);

    std::string Serialize() const;
    static std::shared_ptr<GameExtras> Deserialize(const std::string& text, std::string& error);
};

}  // namespace gf
