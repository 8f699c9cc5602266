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
