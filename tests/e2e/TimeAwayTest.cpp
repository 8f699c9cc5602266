// The grill cooks on while the game is closed: a cut planted before quitting is ripe when the
// game starts again hours later by the wall clock, as far as the time away counts.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/GameFolder.h"

namespace {

using e2e::GameFolder;
using e2e::RunResult;
using nlohmann::json;

constexpr const char* kMorning = "2027-01-02T08:00:00Z";

json CropAt(const json& save, int row, int column) {
    for (const auto& crop : save["ItemObjects"])
        if (crop["Row"] == row && crop["Column"] == column) return crop;
    return nullptr;
}

// Brisket, Backyard's slow cut: 100 to plant, 20 minutes on the grill, 700 a harvest.
RunResult PlantBrisket(GameFolder& game) {
    return game.Play("select Brisket\npress-cell 0,0\nwait 2\nquit\n",
                     {"--now", kMorning, "--dev", "add-money"});
}

TEST(TimeAwayTest, ASlowCutPlantedBeforeLeavingIsRipeEightHoursLater) {
    GameFolder game;
    RunResult r = PlantBrisket(game);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json save = game.Save();
    const int planted = save["money"];
    EXPECT_EQ(planted, 15 + 10000000 - 100);
    json crop = CropAt(save, 0, 0);
    ASSERT_FALSE(crop.is_null()) << save["ItemObjects"];
    EXPECT_EQ(crop["ItemType"], "Brisket");
    EXPECT_LT(crop["TimeElapsed"].get<double>(), 10);
    // The last save's wall clock: the start and the few seconds the run played.
    const double savedAt = game.Extras()["lastSaveWallClock"];
    EXPECT_GE(savedAt, 1798876800.0 + 2);
    EXPECT_LE(savedAt, 1798876800.0 + 10);

    // Back in the afternoon: the card greets the player (its button is there to tap), the
    // brisket is ripe and the press harvests it.
    r = game.Play("tap-ui CloseWelcomeBack\npress-cell 0,0\nwait 3\nquit\n",
                  {"--now", "2027-01-02T16:00:05Z"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    save = game.Save();
    EXPECT_EQ(save["money"], planted + 700);
    EXPECT_TRUE(CropAt(save, 0, 0).is_null()) << save["ItemObjects"];
}

TEST(TimeAwayTest, AClockSetBackCooksNothingAndGreetsNoOne) {
    GameFolder game;
    ASSERT_EQ(PlantBrisket(game).exitCode, 0);
    const double before = CropAt(game.Save(), 0, 0)["TimeElapsed"];
    RunResult r = game.Play("tap-ui CloseWelcomeBack\n", {"--now", "2027-01-01T08:00:00Z"});
    EXPECT_NE(r.exitCode, 0) << "no card after a clock set back";
    r = game.Play("wait 1\nquit\n", {"--now", "2027-01-01T08:00:00Z"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const double after = CropAt(game.Save(), 0, 0)["TimeElapsed"];
    EXPECT_NEAR(after - before, 1, 0.2);
}

TEST(TimeAwayTest, TimeAwayCountsAtMostEightHours) {
    GameFolder game([](json& content) {
        for (auto& crop : content["crops"])
            if (crop["name"] == "Brisket") {
                crop["slow"] = false;  // longer than a slow cut may be
                crop["growingTime"] = 8 * 3600 + 600;
            }
    });
    ASSERT_EQ(PlantBrisket(game).exitCode, 0);
    const double before = CropAt(game.Save(), 0, 0)["TimeElapsed"];
    // Two days away give eight hours; the brisket still has ten minutes to go.
    ASSERT_EQ(game.Play("wait 1\nquit\n", {"--now", "2027-01-04T08:00:00Z"}).exitCode, 0);
    const double after = CropAt(game.Save(), 0, 0)["TimeElapsed"];
    EXPECT_NEAR(after - before, 8 * 3600 + 1, 0.5);
}

TEST(TimeAwayTest, WithoutItsExtrasFileTheFarmPlaysOnWithoutTheTimeAway) {
    GameFolder game;
    ASSERT_EQ(PlantBrisket(game).exitCode, 0);
    const double before = CropAt(game.Save(), 0, 0)["TimeElapsed"];
    game.folder().Write("Grillfield.extras.json", "{ not json");
    RunResult r = game.Play("wait 1\nquit\n", {"--now", "2027-01-02T16:00:00Z"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json save = game.Save();
    EXPECT_EQ(save["money"], 15 + 10000000 - 100);
    EXPECT_NEAR(CropAt(save, 0, 0)["TimeElapsed"].get<double>() - before, 1, 0.2);
    EXPECT_TRUE(std::filesystem::exists(game.folder().File("Grillfield.extras.json.unreadable-1")));
    // The run wrote fresh extras at its save points.
    EXPECT_GT(game.Extras()["lastSaveWallClock"].get<double>(), 1798876800.0);
}

}  // namespace
