/*
 * Checks how Farm turns a finish time into text and stars, and how it words the line about the
 * next farm from the fields of a live component.
 */
#include <gtest/gtest.h>

#include "flow/Farm.h"

namespace gf {
namespace {

TEST(FarmTest, TheFinishTimeReadsInTheGamesTimeFormat) {
    const std::pair<float, const char*> cases[] = {
        {0, "Finished in 0s"},    {59.4f, "Finished in 59s"},  {60, "Finished in 1:00"},
        {89, "Finished in 1:29"}, {1385, "Finished in 23:05"}, {3725, "Finished in 1:02:05"},
        {-3, "Finished in 0s"},
    };
    for (auto [seconds, text] : cases) EXPECT_EQ(Farm::FinishTimeText(seconds), text) << seconds;
}

TEST(FarmTest, TheStarLimitsIncludeTheirOwnSecond) {
    // Limits in seconds, tightest first: up to 1800 earns three stars, up to 2700 two, anything
    // slower one. At 1800.5 a star is already lost, so the time is not cut to whole seconds before
    // it is compared.
    const std::vector<int> limits = {1800, 2700};
    const std::pair<float, int> cases[] = {
        {0, 3},    {1799.5f, 3}, {1800, 3}, {1800.5f, 2}, {1801, 2},
        {2700, 2}, {2700.5f, 1}, {2701, 1}, {1e7f, 1},
    };
    for (auto [seconds, stars] : cases)
        EXPECT_EQ(Farm::StarsFor(seconds, limits), stars) << seconds;
    // Without both limits every finish earns three.
    EXPECT_EQ(Farm::StarsFor(1e7f, {}), 3);
    EXPECT_EQ(Farm::StarsFor(1e7f, {60}), 3);
}

TEST(FarmTest, TheNextFarmReadsWithTheCutsItBrings) {
    Scene scene;
    Farm* farm = scene.CreateGameObject("Farm")->AddComponent<Farm>();
    EXPECT_EQ(farm->NextFarmText(), "");
    farm->nextFarmName = "Smokehouse";
    EXPECT_EQ(farm->NextFarmText(), "Next: Smokehouse");
    farm->nextNewCuts = {"Meat", "Ribs"};
    EXPECT_EQ(farm->NextFarmText(), "Next: Smokehouse\nNew cuts: Meat, Ribs");
}

}  // namespace
}  // namespace gf
