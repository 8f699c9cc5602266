// What the day's orders are made of on each farm, in the order the farms are played: the short
// cuts sold there, cheapest first, with their profit a cell and second. The game's orders and
// the economy tool's players are made from the same table.
#pragma once

#include <vector>

#include "content/GameContent.h"
#include "flow/DailyOrders.h"

namespace gf {

// The levels in the order they are played (the level order, else the file's order).
std::vector<const LevelContent*> LevelsInPlayOrder(const GameContent& content);

std::vector<DailyOrders::Farm> OrderFarms(const GameContent& content);

}  // namespace gf
