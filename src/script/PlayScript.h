// A scripted play session for the headless runner: one command a line.
//
//   select KIND            click the catalogue entry whose template has that name
//   harvest-tool           click the harvest tool
//   drag-cells R,C R,C ... press on the first cell, move through every cell on the straight
//                          lines between the listed ones, release
//   press-cell R,C         press and release on a cell
//   buy-plot               click the unlock button of the plot on offer
//   tap-ui NAME            click the button object of that name
//   wait SECONDS           run frames for that much game time
//   pause / resume         the application's pause and resume
//   resize WxH             the screen changes to that many device pixels (a rotated phone)
//   quit                   the application quits and the runner exits
// Blank lines and lines starting with '#' are skipped.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"

namespace gf {

struct GridPoint {
    int row = 0;
    int column = 0;
    bool operator==(const GridPoint&) const = default;
};

enum class PlayCommandKind {
    Select,
    HarvestTool,
    DragCells,
    PressCell,
    BuyPlot,
    TapUi,
    Wait,
    Pause,
    Resume,
    Resize,
    Quit
};

struct PlayCommand {
    PlayCommandKind kind;
    int line = 0;
    std::string name;              // select, tap-ui
    std::vector<GridPoint> cells;  // drag-cells (the listed corners), press-cell
    double seconds = 0;            // wait
    int width = 0, height = 0;     // resize
};

class PlayScript {
  public:
    // Parses the whole script; on a bad line returns nothing and sets `error` to one line
    // "FILE:LINE: what is wrong".
    static std::optional<PlayScript> Parse(const std::string& text, const std::string& fileName,
                                           std::string& error);
    static std::optional<PlayScript> Load(const std::string& path, std::string& error);

    const std::vector<PlayCommand>& commands() const { return commands_; }

    // Every cell on the straight lines between the listed corners, each once, in order.
    static std::vector<GridPoint> CellsAlong(const std::vector<GridPoint>& corners);
    // How many cells CellsAlong gives, counted without making them.
    static long long PathLength(const std::vector<GridPoint>& corners);

    // A drag is one frame a cell: this is already minutes of dragging.
    static constexpr long long kLongestDrag = 10000;

  private:
    std::vector<PlayCommand> commands_;
};

}  // namespace gf
