// The franchise played through the real binary: the endless farm and every tier bought, the
// offer opened and taken, the game back at the first farm with a new record's money, the yard's
// decorations and a bonus on every harvest that the next runs keep.
#include <gtest/gtest.h>

#include "content/ContentReader.h"
#include "support/GameFolder.h"
#include "upgrades/UpgradeEffects.h"

namespace {

using e2e::GameFolder;
using e2e::RunResult;
using nlohmann::json;

// The note in the franchise button's place after a run with `script`, as the dump shows it:
// its text, or "" when it is not on the screen.
std::string WaitNote(GameFolder& game, const std::string& script,
                     std::vector<std::string> options = {}) {
    const std::string dumpFile = game.folder().File("dump.json");
    options.insert(options.end(), {"--ui-dump", dumpFile});
    RunResult r = game.Play(script, options);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::string note;
    for (const json& e : json::parse(e2e::ReadFile(dumpFile)))
        if (e["path"].get<std::string>().find("FranchiseWait/") != std::string::npos)
            note = e["text"].get<std::string>();
    return note;
}

TEST(FranchiseTest, ANewFranchiseStartsOverWithABonusOnEveryHarvest) {
    GameFolder game;
    ASSERT_EQ(game.Play("quit\n").exitCode, 0);
    json record = game.Save();
    record["level"] = 3;  // Grill Heaven, the endless farm
    ASSERT_TRUE(game.WriteSave(record));
    // Six million harvested so far: two doublings over the scale, +50%. A parasol in the yard.
    game.folder().Write("Grillfield.extras.json",
                        R"({"lifetimeEarnings": 6000000, "decorations": {"parasol": 1}})");

    // Not before the last plot: no offer on the screen.
    RunResult r = game.Play("tap-ui FranchiseButton\n", {"--dev", "add-money"});
    EXPECT_EQ(r.exitCode, 2) << "an offer before the endless farm is bought up";
    EXPECT_EQ(WaitNote(game, "wait 0.5\n"), "") << "plots left: no word of tiers yet";

    // Every plot of the endless farm, each once its tag is on offer: while a tier is left to
    // buy there is still no offer.
    std::string buys;
    for (int plot = 1; plot < 12; ++plot) buys += "buy-plot\nwait 1.5\n";
    r = game.Play(buys + "quit\n", {"--dev", "add-money"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    r = game.Play("tap-ui FranchiseButton\n");
    EXPECT_EQ(r.exitCode, 2) << "an offer with tiers left to buy";
    // What stands before it is said where the offer will be: every tier above the first.
    const gf::GameContent content =
        gf::ContentReader::ReadFile(GRILLFIELD_SOURCE_DIR "/content/game.json");
    int tiers = 0;
    for (const gf::UpgradeContent& u : content.upgrades)
        tiers += static_cast<int>(u.tiers.size()) - 1;
    EXPECT_EQ(WaitNote(game, "wait 0.5\n"), "Franchise: " + std::to_string(tiers) + " tiers left");

    // Every tier but Secret Sauce's last two: the note counts down as they are bought, and
    // buying the last brings the offer.
    record = game.Save();
    for (const gf::UpgradeContent& u : content.upgrades)
        record["UpgradeData"][u.type] =
            static_cast<int>(u.tiers.size()) - (u.type == "EarningsUpgrade" ? 3 : 1);
    ASSERT_TRUE(game.WriteSave(record));
    r = game.Play("tap-ui FranchiseButton\n");
    EXPECT_EQ(r.exitCode, 2) << "an offer with Secret Sauce's last tiers to buy";
    EXPECT_EQ(WaitNote(game, "wait 0.5\n"), "Franchise: 2 tiers left");
    EXPECT_EQ(WaitNote(game,
                       "tap-ui UpgradesButton\nwait 1\ntap-ui BuyEarningsUpgrade\n"
                       "tap-ui CloseUpgrades\nwait 1\n",
                       {"--dev", "add-money"}),
              "Franchise: 1 tier left");
    r = game.Play(
        "tap-ui UpgradesButton\nwait 1\ntap-ui BuyEarningsUpgrade\n"
        "tap-ui CloseUpgrades\nwait 1\n"
        "tap-ui FranchiseButton\nwait 0.5\ntap-ui OpenFranchise\nwait 2\n"
        "select Patty\ndrag-cells 0,0\nwait 6.5\npress-cell 0,0\nwait 2.5\nquit\n",
        {"--dev", "add-money"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json save = game.Save();
    EXPECT_EQ(save["level"], 0) << "past the endless farm the list starts over";
    // A new record's 15, a Patty at 5 that pays its 9 times Secret Sauce's last tier (the
    // upgrades are kept) and the new 1.5, rounded up.
    const gf::UpgradeContent* sauce = nullptr;
    for (const gf::UpgradeContent& u : content.upgrades)
        if (u.type == "EarningsUpgrade") sauce = &u;
    ASSERT_NE(sauce, nullptr);
    const int patty = gf::UpgradeEffects::EarningAt(9, sauce->tiers.back().value * 1.5f);
    EXPECT_EQ(save["money"], 15 - 5 + patty);
    json extras = game.Extras();
    EXPECT_EQ(extras["franchiseLevel"], 1);
    EXPECT_DOUBLE_EQ(extras["franchiseBonus"].get<double>(), 1.5);
    EXPECT_DOUBLE_EQ(extras["lifetimeEarnings"].get<double>(), 6000000 + patty);
    EXPECT_EQ(extras["decorations"], json({{"parasol", 1}})) << "the yard goes along";

    // The next run keeps the bonus, on the first farm (the plot on offer is Backyard's).
    r = game.Play("select Patty\ndrag-cells 0,1\nwait 6.5\npress-cell 0,1\nwait 2.5\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(game.Save()["money"], 15 - 5 + patty - 5 + patty);
}

}  // namespace
