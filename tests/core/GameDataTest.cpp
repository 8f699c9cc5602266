/*
 * Pins the values a new GameData starts with and the list to which AddLevelEvent appends a level.
 * For the latter, a table row makes its calls on a fresh record and then all three lists are
 * compared, so a level landing in the wrong list shows too.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/GameData.h"

namespace gf {
namespace {

std::vector<int32_t> Items(const std::shared_ptr<NetList<int32_t>>& list) {
    return {list->begin(), list->end()};
}

TEST(GameDataTest, FreshRecordHoldsTheStartingValues) {
    GameData d;
    EXPECT_EQ(d.money, 15);
    EXPECT_EQ(d.playerName, "Player 1");
    EXPECT_EQ(d.AttemptCount, 1);
    EXPECT_EQ(d.level, 0);
    EXPECT_EQ(d.highScore, 0);
    EXPECT_FALSE(d.audioMuted);
    EXPECT_FALSE(d.hapticMuted);
    EXPECT_FALSE(d.version.has_value());
    // Stops on a null pointer, since the counts below dereference them all.
    ASSERT_TRUE(d.UpgradeData && d.MapCells && d.ItemObjects && d.UnlockedItems &&
                d.levelStartEventLevels && d.levelEndEventLevels && d.levelFailEventLevels);
    // Counts are not negative, so a sum of 0 means each collection is empty.
    EXPECT_EQ(d.UpgradeData->Count() + d.MapCells->Count() + d.ItemObjects->Count() +
                  d.UnlockedItems->Count() + d.levelStartEventLevels->Count() +
                  d.levelEndEventLevels->Count() + d.levelFailEventLevels->Count(),
              0);
}

struct LevelEventCase {
    // Plain ints, so a row can also hold values that belong to no list.
    std::vector<std::pair<int, int>> calls;  // level, event type value
    std::vector<int32_t> start, end, fail;
};

class AddLevelEventTest : public ::testing::TestWithParam<LevelEventCase> {};

TEST_P(AddLevelEventTest, AppendsToTheListOfItsEventType) {
    GameData d;
    for (auto [level, type] : GetParam().calls)
        d.AddLevelEvent(level, static_cast<GameData::EventType>(type));
    EXPECT_EQ(Items(d.levelStartEventLevels), GetParam().start);
    EXPECT_EQ(Items(d.levelEndEventLevels), GetParam().end);
    EXPECT_EQ(Items(d.levelFailEventLevels), GetParam().fail);
}

// Type 0 goes to start, 1 to end and 2 to fail. Repeated levels are kept, and 3 and -1 add
// nothing: {4, -1}, {7, 1} leaves just 7 in the end list.
INSTANTIATE_TEST_SUITE_P(Table, AddLevelEventTest,
                         ::testing::Values(LevelEventCase{{{5, 0}, {5, 0}}, {5, 5}, {}, {}},
                                           LevelEventCase{
                                               {{1, 0}, {1, 1}, {2, 2}, {2, 2}}, {1}, {1}, {2, 2}},
                                           LevelEventCase{{{4, 3}}, {}, {}, {}},
                                           LevelEventCase{{{4, -1}, {7, 1}}, {}, {7}, {}}));

}  // namespace
}  // namespace gf
