/*
 * Checks the stamp that CropBonuses keeps beside its entries, by which a reader can tell that the
 * entries have changed. Every kind of change must give a new stamp, a copy shares the stamp of its
 * source, and a move carries the stamp along with the entries.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/CropBonuses.h"

namespace gf {
namespace {

TEST(CropBonusesTest, EveryChangeGivesAStampNoStateHadBefore) {
    CropBonuses bonuses;
    bonuses.insert_or_assign({0, 1, 1}, 1.5f);
    bonuses.insert_or_assign({0, 2, 2}, 2.0f);
    struct Change {
        std::string name;
        std::function<void(CropBonuses&)> apply;
    };
    const std::vector<Change> changes = {
        {"a new bonus",
         [](CropBonuses& b) {
             b.insert_or_assign({1, 0, 0}, 1.25f);
         }},
        {"a bonus given again",
         [](CropBonuses& b) {
             // The key is already present from the setup, so this overwrites a value and leaves
             // the number of entries as it was.
             b.insert_or_assign({0, 1, 1}, 3.0f);
         }},
        {"a bonus forgotten",
         [](CropBonuses& b) {
             b.erase({0, 2, 2});
         }},
        {"traded for others",
         [](CropBonuses& b) {
             CropBonuses::Map others{{{4, 4, 4}, 1.5f}};
             b.swap(others);
         }},
        {"all forgotten", [](CropBonuses& b) { b.clear(); }},
    };
    // Holds every stamp seen so far, the starting one included. An insert that reports false means
    // that a stamp came back, even one from several changes earlier.
    std::set<uint64_t> seen{bonuses.Stamp()};
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.apply(bonuses);
        EXPECT_TRUE(seen.insert(bonuses.Stamp()).second);
    }
    // The changes run in order on the same object, so the clear at the end removes the entry that
    // the swap brought in.
    EXPECT_TRUE(bonuses.empty());
}

TEST(CropBonusesTest, ACopyKeepsTheStampAndWhatIsMovedFromGetsANewOne) {
    CropBonuses bonuses;
    bonuses.insert_or_assign({0, 3, 4}, 1.5f);
    const CropBonuses copy = bonuses;
    EXPECT_EQ(copy.Stamp(), bonuses.Stamp());
    EXPECT_EQ(copy.Entries(), bonuses.Entries());

    const uint64_t stamp = bonuses.Stamp();
    CropBonuses moved = std::move(bonuses);
    EXPECT_EQ(moved.Stamp(), stamp);
    EXPECT_EQ(moved.Entries(), copy.Entries());
    // NOLINTNEXTLINE(bugprone-use-after-move): what is left is part of the promise
    EXPECT_TRUE(bonuses.empty());
    // The emptied source must not keep the old stamp, or it would pass for the full map that now
    // carries it. Move assignment below is held to the same rule.
    EXPECT_NE(bonuses.Stamp(), stamp);

    CropBonuses other;
    other = std::move(moved);
    EXPECT_EQ(other.Stamp(), stamp);
    EXPECT_TRUE(moved.empty());  // NOLINT(bugprone-use-after-move)
    EXPECT_NE(moved.Stamp(), stamp);
}

}  // namespace
}  // namespace gf
