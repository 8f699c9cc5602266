// The field at every size: every farm as it arrives (its name, cells a finger can take), and
// the first farm's board filling what the bars leave of the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/LayoutDump.h"

namespace {

using namespace e2e;

// Every farm as it arrives, at every size: its name over the field, and what a player can
// reach and read held to the same rules as the first farm's screens.
TEST_P(LayoutAtSize, EveryFarmSaysItsNameOnArrivalAndStaysReadable) {
    const Size size = GetParam();
    const nlohmann::json content = e2e::GameFolder::ShippedContent();
    const auto& order = content.at("levelOrder");
    for (std::size_t farm = 0; farm < order.size(); ++farm) {
        const std::string name = order[farm];
        e2e::GameFolder game;
        ASSERT_EQ(game.Play("quit\n").exitCode, 0);
        nlohmann::json record = game.Save();
        record["level"] = farm;
        ASSERT_TRUE(game.WriteSave(record));
        const std::string dumpFile = game.folder().File("farm.json");
        e2e::RunResult run =
            game.Play("wait 0.5\n", {"--size", size.Text(), "--ui-dump", dumpFile});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        Dump d;
        d.elements = nlohmann::json::parse(e2e::ReadFile(dumpFile), nullptr, false);
        ASSERT_TRUE(d.elements.is_array()) << name;
        bool named = false;
        for (const auto& e : d.elements)
            named = named || (e.value("name", "") == "FarmBanner" && e.value("text", "") == name);
        EXPECT_TRUE(named) << size.Text() << ": " << name << " does not say its name";
        // and the HUD names it too, beside the money, for as long as it is played.
        const nlohmann::json* kept = Find(d, "FarmName");
        EXPECT_TRUE(kept && kept->value("text", "") == name)
            << size.Text() << ": the HUD does not name " << name;
        for (const std::string& fault : ReachAndReading(d))
            ADD_FAILURE() << size.Text() << " " << name << ": " << fault;
        // A farm too big to show whole at that size is shown closer, never with smaller cells.
        int cells = 0;
        for (const auto& e : d.elements) {
            if (!e.value("cell", false)) continue;
            ++cells;
            const Box b = Box::Of(e);
            EXPECT_TRUE(b.w >= kFinger && b.h >= kFinger)
                << size.Text() << " " << name << " " << e.at("name") << " " << e.at("rect");
        }
        EXPECT_GT(cells, 0) << name;
    }
}

// The first farm's board fills what the bars leave of the screen, and every cell takes a
// finger, at the default view.
TEST_P(LayoutAtSize, TheFirstFarmsBoardFillsTheFreeAreaWithCellsAFingerCanTake) {
    const Size size = GetParam();
    TempFolder folder;
    Dump d = Play(folder, "board", size, "wait 0.5\n");
    ASSERT_EQ(d.run.exitCode, 0) << d.run.err;
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9, barBottom = 0;
    int cells = 0;
    for (const auto& e : d.elements) {
        const Box b = Box::Of(e);
        if (e.value("name", "") == "MoneyCounter") barBottom = b.y + b.h;
        if (!e.value("cell", false)) continue;
        ++cells;
        EXPECT_GE(b.w, kFinger) << size.Text() << " " << e.at("name");
        EXPECT_GE(b.h, kFinger) << size.Text() << " " << e.at("name");
        left = std::min(left, b.x);
        right = std::max(right, b.x + b.w);
        top = std::min(top, b.y);
        bottom = std::max(bottom, b.y + b.h);
    }
    ASSERT_EQ(cells, 36);
    // On every portrait screen, the tablet's included, the board fills the width; turned, the
    // free height.
    if (size.width < size.height) {
        EXPECT_GE(right - left, 0.9 * size.width) << size.Text();
    }
    if (size.width > size.height) {
        EXPECT_GE(bottom - top, 0.9 * (size.height - barBottom)) << size.Text();
    }
}

}  // namespace
