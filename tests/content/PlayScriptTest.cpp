/*
 * Checks how a play script's text becomes a list of commands, and how a drag given by its corners
 * becomes a path of cells. Parse returns a script that tests as true, or one that tests as false
 * with the reason in the error string. CellsAlong is called directly with points, without a
 * script.
 */
#include <gtest/gtest.h>

#include "content/PlayScript.h"

namespace gf {
namespace {

TEST(PlayScriptTest, ParsesEveryCommand) {
    std::string error;
    auto script = PlayScript::Parse(
        "# a session\nselect Patty\ndrag-cells 0,0 0,3\n\npress-cell 1,2\nharvest-tool\n"
        "buy-plot\ntap-ui ContinueButton\nwait 2.5\npause\nresume\nresize 844x390\nquit\n",
        "s.txt", error);
    ASSERT_TRUE(script) << error;
    const auto& c = script->commands();
    ASSERT_EQ(c.size(), 11u);
    EXPECT_EQ(c[0].kind, PlayCommandKind::Select);
    EXPECT_EQ(c[0].name, "Patty");
    EXPECT_EQ(c[1].cells, (std::vector<GridPoint>{{0, 0}, {0, 3}}));
    EXPECT_EQ(c[2].line, 5);
    EXPECT_EQ(c[6].kind, PlayCommandKind::Wait);
    EXPECT_FLOAT_EQ(c[6].seconds, 2.5f);
    EXPECT_EQ(c[9].kind, PlayCommandKind::Resize);
    EXPECT_EQ(c[9].width, 844);
    EXPECT_EQ(c[9].height, 390);
    EXPECT_EQ(c[10].kind, PlayCommandKind::Quit);
}

TEST(PlayScriptTest, BadLinesAreRefusedWithTheirNumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"select Patty\njump 3", "s.txt:2: unknown command 'jump'"},
        {"press-cell 1", "s.txt:1: '1' is not a cell R,C"},
        {"press-cell -1,2", "s.txt:1: '-1,2' is not a cell R,C"},
        {"wait soon", "s.txt:1: 'soon' is not a number of seconds"},
        {"\n\nselect", "s.txt:3: select needs one name"},
        {"quit now", "s.txt:1: quit takes no arguments"},
        {"drag-cells", "s.txt:1: drag-cells needs at least one cell R,C"},
        {"resize 390", "s.txt:1: '390' is not a size WxH in pixels"},
        {"resize 0x844", "s.txt:1: '0x844' is not a size WxH in pixels"},
        {"resize 390x8a", "s.txt:1: '390x8a' is not a size WxH in pixels"},
        {"resize", "s.txt:1: resize needs a size WxH"},
    };
    for (auto [text, expected] : cases) {
        std::string error;
        EXPECT_FALSE(PlayScript::Parse(text, "s.txt", error));
        EXPECT_EQ(error, expected);
    }
}

TEST(PlayScriptTest, DragPassesThroughEveryCellBetweenTheCorners) {
    auto cells = PlayScript::CellsAlong({{0, 0}, {0, 3}, {2, 3}});
    // A corner shared by two legs appears once: one starting cell, three steps along the row and
    // two down the column make six cells. A lone point gives just itself.
    EXPECT_EQ(cells, (std::vector<GridPoint>{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3}}));
    EXPECT_EQ(PlayScript::CellsAlong({{1, 1}}), (std::vector<GridPoint>{{1, 1}}));
}

}  // namespace
}  // namespace gf
