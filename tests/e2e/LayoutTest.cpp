// The layout check: the shipped game run headless at phone, tablet and landscape sizes, its
// visible UI read back from --ui-dump, and the screen's rules held against it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/Picture.h"
#include "support/Run.h"

namespace {

using e2e::Picture;
using e2e::RunProgram;
using e2e::TempFolder;

const std::string kGame = GRILLFIELD_BINARY;

struct Size {
    int width, height;
    std::string Text() const { return std::to_string(width) + "x" + std::to_string(height); }
};

struct Dump {
    e2e::RunResult run;
    nlohmann::json elements = nlohmann::json::array();
    Picture picture;
};

Dump Play(const TempFolder& folder, const std::string& name, Size size, const std::string& script,
          bool screenshot = false) {
    folder.Write(name + ".txt", script);
    std::vector<std::string> args{kGame,        "--headless",
                                  "--data-dir", folder.File(name + "-data"),
                                  "--script",   folder.File(name + ".txt"),
                                  "--size",     size.Text(),
                                  "--ui-dump",  folder.File(name + ".json")};
    if (screenshot) {
        args.push_back("--screenshot");
        args.push_back(folder.File(name + ".png"));
    }
    Dump dump;
    dump.run = RunProgram(args);
    std::string text = e2e::ReadFile(folder.File(name + ".json"));
    if (!text.empty()) dump.elements = nlohmann::json::parse(text, nullptr, false);
    if (screenshot) dump.picture = Picture::Load(folder.File(name + ".png"));
    return dump;
}

const nlohmann::json* Find(const Dump& dump, const std::string& name) {
    for (const auto& e : dump.elements)
        if (e.value("name", "") == name) return &e;
    return nullptr;
}

TEST(LayoutTest, SizeSetsTheScreenAndTheDumpDescribesWhatIsOnIt) {
    TempFolder folder;
    for (Size size : {Size{390, 844}, Size{844, 390}}) {
        Dump d = Play(folder, "flags-" + size.Text(), size, "wait 0.5\n", true);
        ASSERT_EQ(d.run.exitCode, 0) << d.run.err;
        EXPECT_EQ(d.picture.width(), size.width);
        EXPECT_EQ(d.picture.height(), size.height);
        ASSERT_TRUE(d.elements.is_array());
        const nlohmann::json* upgrades = Find(d, "UpgradesButton");
        ASSERT_NE(upgrades, nullptr) << size.Text();
        EXPECT_TRUE(upgrades->at("interactive").get<bool>());
        const nlohmann::json* money = Find(d, "Money");
        ASSERT_NE(money, nullptr);
        EXPECT_EQ(money->at("text"), "$15");
        EXPECT_FALSE(money->at("interactive").get<bool>());
        // The closed upgrade menu waits off the screen, so it is not among what is seen.
        EXPECT_EQ(Find(d, "CloseUpgrades"), nullptr);
        for (const auto& e : d.elements) {
            const auto& r = e.at("rect");
            ASSERT_EQ(r.size(), 4u);
            EXPECT_GT(r[2].get<double>(), 0) << e.dump();
            EXPECT_GT(r[3].get<double>(), 0) << e.dump();
            // Device pixels: nothing seen lies wholly beyond the screen's size.
            EXPECT_LT(r[0].get<double>(), size.width) << e.dump();
            EXPECT_LT(r[1].get<double>(), size.height) << e.dump();
        }
    }
}

TEST(LayoutTest, TheMenuButtonOpensTheMenuIntoTheDump) {
    TempFolder folder;
    Dump d = Play(folder, "menu", Size{540, 960}, "tap-ui UpgradesButton\nwait 1\n");
    ASSERT_EQ(d.run.exitCode, 0) << d.run.err;
    const nlohmann::json* close = Find(d, "CloseUpgrades");
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->at("pressable").get<bool>());
    const nlohmann::json* buy = Find(d, "BuyCookingSpeedUpgrade");
    ASSERT_NE(buy, nullptr);
    // $15 does not buy the first tier.
    EXPECT_FALSE(buy->at("pressable").get<bool>());
}

TEST(LayoutTest, BadSizesAreRefused) {
    for (const char* bad : {"390", "0x844", "390x", "ax844", "99999x10"}) {
        auto run = RunProgram({kGame, "--headless", "--frames", "1", "--size", bad});
        EXPECT_EQ(run.exitCode, 2) << bad;
        EXPECT_NE(run.err.find("--size needs WIDTHxHEIGHT"), std::string::npos) << run.err;
    }
    auto windowed = RunProgram({kGame, "--size", "390x844"});
    EXPECT_EQ(windowed.exitCode, 2);
    EXPECT_NE(windowed.err.find("for --headless runs"), std::string::npos) << windowed.err;
}

}  // namespace
