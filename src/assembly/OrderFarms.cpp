/*
 * Puts the levels in play order, then turns each one into a farm by filtering its crops and rating
 * the rest.
 */
#include "assembly/OrderFarms.h"

#include <algorithm>
#include <string>

namespace gf {

// The pointers lead into `content`, which must outlive the result.
std::vector<const LevelContent*> LevelsInPlayOrder(const GameContent& content) {
    std::vector<const LevelContent*> levels;
    for (const std::string& name : content.levelOrder)
        for (const LevelContent& level : content.levels)
            if (level.levelName == name) levels.push_back(&level);
    // Also reached when the order names no existing level.
    if (levels.empty())
        for (const LevelContent& level : content.levels) levels.push_back(&level);
    return levels;
}

std::vector<DailyOrders::Farm> OrderFarms(const GameContent& content) {
    std::vector<DailyOrders::Farm> farms;
    for (const LevelContent* level : LevelsInPlayOrder(content)) {
        DailyOrders::Farm farm;
        for (const CropContent& crop : content.crops) {
            // A level with no crop list sells every crop.
            const bool sold = level->crops.empty() ||
                              std::find(level->crops.begin(), level->crops.end(), crop.name) !=
                                  level->crops.end();
            // The growing time divides below, so zero must not get through.
            if (!sold || crop.slow || crop.growingTime <= 0) continue;
            const int cells = crop.size.Row * crop.size.Column;
            // Price 10, earning 34, 2 by 2 cells, 6 seconds: 24 / 24 = 1.
            farm.cuts.push_back(
                {crop.name, cells, static_cast<float>(crop.growingTime), crop.price,
                 static_cast<double>(crop.earning - crop.price) / (cells * crop.growingTime)});
        }
        // Stable, so equal prices keep the content's order.
        std::stable_sort(farm.cuts.begin(), farm.cuts.end(),
                         [](const auto& a, const auto& b) { return a.price < b.price; });
        farms.push_back(std::move(farm));
    }
    return farms;
}

}  // namespace gf
