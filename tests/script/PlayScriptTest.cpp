/*
 * Checks how the text of a play script becomes commands, and how a bad script is refused with one
 * message naming the source and, for a bad line, its number. Parse works on text and Load on a
 * path; both report through the error string. A drag is stored as its corners: PathLength counts
 * the cells it would pass, which lets Parse hold it to kLongestDrag, and CellsAlong makes the
 * actual cells.
 */
#include <gtest/gtest.h>

#include "script/PlayScript.h"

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
    // Thirteen lines give eleven commands, as the comment and the blank line yield none.
    ASSERT_EQ(c.size(), 11u);
    EXPECT_EQ(c[0].kind, PlayCommandKind::Select);
    EXPECT_EQ(c[0].name, "Patty");
    // Just the two corners given, not the four cells the drag passes.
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
    // One bad line refuses the whole script, even after a good one. Drag lengths count the start
    // cell and every pass over a cell: 0,0 to 100000,0 is 100000 steps and 1, and three legs of
    // 5000 make 15001 although they cover the same cells.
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
        {"drag-cells 0,0 100000,0",
         "s.txt:1: drag-cells passes 100001 cells; a drag passes at most 10000"},
        {"drag-cells 0,0 0,5000 0,0 0,5000",
         "s.txt:1: drag-cells passes 15001 cells; a drag passes at most 10000"},
    };
    for (auto [text, expected] : cases) {
        std::string error;
        EXPECT_FALSE(PlayScript::Parse(text, "s.txt", error));
        EXPECT_EQ(error, expected);
    }
}

// A line of a few kilobytes zig-zagging across a huge field is refused while it is parsed,
// before a single cell of it is made.
TEST(PlayScriptTest, AFarFlungDragIsRefusedBeforeItIsExpanded) {
    std::string line = "drag-cells";
    std::vector<GridPoint> corners;
    // Each turn adds 18 characters and two corners, so the loop ends after 500 turns with 1000
    // corners.
    while (line.size() < 9000) {
        line += " 0,0 100000,100000";
        corners.push_back({0, 0});
        corners.push_back({100000, 100000});
    }
    std::string error;
    EXPECT_FALSE(PlayScript::Parse(line, "s.txt", error));
    EXPECT_EQ(error,
              "s.txt:1: drag-cells passes " + std::to_string(PlayScript::PathLength(corners)) +
                  " cells; a drag passes at most " + std::to_string(PlayScript::kLongestDrag));
    // The message above is built with PathLength itself, so this checks separately that the count
    // is huge and has not wrapped around.
    EXPECT_GT(PlayScript::PathLength(corners), 10'000'000);
}

TEST(PlayScriptTest, PathLengthCountsTheCellsOfTheDrag) {
    // No corner, a single one, straight legs, a slanted leg and a repeated corner: the count must
    // agree with the cells really made in each.
    const std::vector<std::vector<GridPoint>> drags = {
        {}, {{1, 1}}, {{0, 0}, {0, 3}, {2, 3}}, {{0, 0}, {3, 1}}, {{2, 2}, {2, 2}, {0, 0}}};
    for (const auto& corners : drags)
        EXPECT_EQ(PlayScript::PathLength(corners),
                  static_cast<long long>(PlayScript::CellsAlong(corners).size()));
}

TEST(PlayScriptTest, OnlyARegularFileIsAScript) {
    std::string error;
    // A directory exists but is no script; it gets a message of its own, apart from that of a
    // missing path.
    EXPECT_FALSE(PlayScript::Load(GRILLFIELD_SOURCE_DIR "/tests", error));
    EXPECT_EQ(error, GRILLFIELD_SOURCE_DIR "/tests: is not a regular file");
    EXPECT_FALSE(PlayScript::Load(GRILLFIELD_SOURCE_DIR "/tests/no-such-script.txt", error));
    EXPECT_EQ(error, GRILLFIELD_SOURCE_DIR "/tests/no-such-script.txt: cannot be read");
}

TEST(PlayScriptTest, DragPassesThroughEveryCellBetweenTheCorners) {
    auto cells = PlayScript::CellsAlong({{0, 0}, {0, 3}, {2, 3}});
    // The corner 0,3 ends one leg and starts the next but is listed once: 4 cells and 2 more make
    // 6.
    EXPECT_EQ(cells, (std::vector<GridPoint>{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3}}));
    EXPECT_EQ(PlayScript::CellsAlong({{1, 1}}), (std::vector<GridPoint>{{1, 1}}));
}

}  // namespace
}  // namespace gf
