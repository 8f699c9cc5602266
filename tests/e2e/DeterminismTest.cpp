// The same inputs give the same run: one script played twice by the real binary, each time in
// a fresh data folder, ends in the same save, byte for byte, and the same state of the scene.
#include <gtest/gtest.h>

#include <string>

#include "support/GameFolder.h"

namespace {

using e2e::GameFolder;
using e2e::RunResult;

// Plots bought, four kinds planted by tap and by drag, the crops growing on soft bodies, a row
// of ready patties harvested with the tongs and their money flown to the counter.
const char* kBusyScript =
    "wait 0.5\n"
    "buy-plot\n"
    "wait 0.5\n"
    "buy-plot\n"
    "select Stick\n"
    "press-cell 0,0\n"
    "select Sausage\n"
    "press-cell 1,0\n"
    "select Meat\n"
    "drag-cells 2,0 2,2\n"
    "select Patty\n"
    "press-cell 1,2\n"
    "drag-cells 0,3 0,5\n"
    "wait 7\n"
    "harvest-tool\n"
    "drag-cells 0,3 0,5\n"
    "wait 2\n"
    "quit\n";

// The one "state hash: ..." line of a run's output, or "" without one.
std::string StateHashLine(const RunResult& r) {
    const std::string key = "state hash: ";
    const auto at = r.out.find(key);
    if (at == std::string::npos) return "";
    return r.out.substr(at, r.out.find('\n', at) - at);
}

struct Played {
    std::string save;
    std::string hash;
};

Played Play(const std::string& script) {
    // The first farm sells every kind here, so four of them can be planted on it.
    GameFolder game([](nlohmann::json& content) { content["levels"][0].erase("crops"); });
    RunResult r = game.Play(script, {"--dev", "add-money", "--state-hash"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return {e2e::ReadFile(game.SavePath()), StateHashLine(r)};
}

TEST(DeterminismTest, OneScriptPlayedTwiceEndsInTheSameSaveAndTheSameScene) {
    const Played first = Play(kBusyScript);
    const Played second = Play(kBusyScript);
    ASSERT_FALSE(first.save.empty());
    ASSERT_EQ(first.hash.size(), std::string("state hash: ").size() + 16) << first.hash;
    EXPECT_TRUE(first.save == second.save) << "the two saves differ";
    EXPECT_EQ(first.hash, second.hash);
}

TEST(DeterminismTest, TheStateHashTellsRunsApart) {
    // Half a second less of growing and falling: the same crops, a different scene.
    std::string shorter = kBusyScript;
    shorter.replace(shorter.rfind("wait 2"), 6, "wait 1.5");
    const Played full = Play(kBusyScript);
    const Played cut = Play(shorter);
    ASSERT_FALSE(full.hash.empty());
    ASSERT_FALSE(cut.hash.empty());
    EXPECT_NE(full.hash, cut.hash);
}

}  // namespace
