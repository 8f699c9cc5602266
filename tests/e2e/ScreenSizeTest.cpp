// The screen's size: --size sets it, the dump describes what is on it, a resize redraws what a
// fresh start at the new size draws, and a bad size is refused. The sizes every layout test runs
// at are named here.
#include <gtest/gtest.h>

#include <string>

#include "support/LayoutDump.h"

namespace {

using namespace e2e;

const std::string kGame = GRILLFIELD_BINARY;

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

// A browser bar that comes and goes, a phone turned and turned back: the picture after the
// change is the one a game started at the new size draws.
TEST(LayoutTest, AResizeDrawsWhatAFreshStartAtThatSizeDraws) {
    TempFolder folder;
    struct Case {
        const char* name;
        Size from, to;
    };
    const Case cases[] = {{"bar", {390, 844}, {390, 780}},
                          {"turned", {390, 844}, {844, 390}},
                          {"back", {844, 390}, {390, 844}}};
    for (const Case& c : cases) {
        Dump fresh = Play(folder, std::string(c.name) + "-fresh", c.to,
                          "wait 1\nresize " + c.to.Text() + "\n", true);
        Dump turned = Play(folder, std::string(c.name) + "-turned", c.from,
                           "wait 1\nresize " + c.to.Text() + "\n", true);
        ASSERT_EQ(fresh.run.exitCode, 0) << fresh.run.err;
        ASSERT_EQ(turned.run.exitCode, 0) << turned.run.err;
        ASSERT_EQ(fresh.elements.size(), turned.elements.size()) << c.name;
        for (std::size_t i = 0; i < fresh.elements.size(); ++i) {
            const auto& a = fresh.elements[i];
            const auto& b = turned.elements[i];
            EXPECT_EQ(a.at("path"), b.at("path")) << c.name;
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(a.at("rect")[k].get<double>(), b.at("rect")[k].get<double>(), 1.0)
                    << c.name << " " << a.at("path");
        }
        ASSERT_EQ(turned.picture.width(), c.to.width);
        ASSERT_EQ(turned.picture.height(), c.to.height);
        EXPECT_LT(turned.picture.ShareDifferent(fresh.picture,
                                                e2e::Region{0, 0, c.to.width, c.to.height}, 24),
                  0.01)
            << c.name;
    }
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

INSTANTIATE_TEST_SUITE_P(Screens, LayoutAtSize,
                         ::testing::Values(Size{390, 844}, Size{540, 960}, Size{768, 1024},
                                           Size{844, 390}),
                         [](const auto& info) { return info.param.Text(); });

}  // namespace
