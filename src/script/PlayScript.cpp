/*
 * Turns script text into a list of commands whose arguments are already checked, giving up at the
 * first bad line. Load reads a file and hands its text to Parse, which splits each line into a
 * verb and its arguments. A drag is stored as its corners only; CellsAlong expands them later,
 * while PathLength counts the same steps beforehand, so the stepping rule in those two must change
 * together.
 */
#include "script/PlayScript.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace gf {

namespace {

bool ParseCell(const std::string& word, GridPoint& out) {
    auto comma = word.find(',');
    if (comma == std::string::npos) return false;
    std::string r = word.substr(0, comma), c = word.substr(comma + 1);
    // An empty half has to be caught here: strtol would read it as 0 and leave end on the
    // terminator, so ",4" would pass as row 0.
    if (r.empty() || c.empty()) return false;
    char* end = nullptr;
    long row = std::strtol(r.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so anything left over refuses the word:
    // "3,4" is a cell, "3,4x" and "3,4,5" are not.
    if (*end) return false;
    long col = std::strtol(c.c_str(), &end, 10);
    if (*end) return false;
    // Numbers too large for a long come back from strtol as its extreme values and fail here too.
    // The bounds also make the casts to int lossless.
    if (row < 0 || col < 0 || row > 100000 || col > 100000) return false;
    out = {static_cast<int>(row), static_cast<int>(col)};
    return true;
}

// A run of at most six digits; -1 for anything else.
long long WholeNumber(const std::string& text) {
    // Six digits keep n at 999999 or less, so the sum below cannot overflow.
    if (text.empty() || text.size() > 6) return -1;
    long long n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

std::optional<PlayScript> PlayScript::Parse(const std::string& text, const std::string& fileName,
                                            std::string& error) {
    PlayScript script;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    // Captures number by reference, so the message names the line being read when it is called.
    auto fail = [&](const std::string& what) {
        error = fileName + ":" + std::to_string(number) + ": " + what;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string verb;
        // Skipped lines have already been counted, so the line numbers kept in commands and errors
        // match the file.
        if (!(words >> verb) || verb[0] == '#') continue;
        std::vector<std::string> args;
        for (std::string w; words >> w;) args.push_back(w);
        // Quit is only a starting value: each branch below either sets the kind or returns an
        // error.
        PlayCommand cmd{PlayCommandKind::Quit, number, {}, {}, 0};
        auto wantArgs = [&](std::size_t n) { return args.size() == n; };
        if (verb == "select" || verb == "tap-ui") {
            if (!wantArgs(1)) return fail(verb + " needs one name");
            cmd.kind = verb == "select" ? PlayCommandKind::Select : PlayCommandKind::TapUi;
            cmd.name = args[0];
        } else if (verb == "harvest-tool" || verb == "buy-plot" || verb == "pause" ||
                   verb == "resume" || verb == "quit") {
            if (!wantArgs(0)) return fail(verb + " takes no arguments");
            cmd.kind = verb == "harvest-tool" ? PlayCommandKind::HarvestTool
                       : verb == "buy-plot"   ? PlayCommandKind::BuyPlot
                       : verb == "pause"      ? PlayCommandKind::Pause
                       : verb == "resume"     ? PlayCommandKind::Resume
                                              : PlayCommandKind::Quit;
        } else if (verb == "drag-cells" || verb == "press-cell") {
            const bool drag = verb == "drag-cells";
            if (drag ? args.empty() : !wantArgs(1))
                return fail(drag ? "drag-cells needs at least one cell R,C"
                                 : "press-cell needs one cell R,C");
            cmd.kind = drag ? PlayCommandKind::DragCells : PlayCommandKind::PressCell;
            for (const auto& a : args) {
                GridPoint p;
                if (!ParseCell(a, p)) return fail("'" + a + "' is not a cell R,C");
                cmd.cells.push_back(p);
            }
            // Checked before anything is expanded: a short line of far-apart corners would
            // otherwise ask for millions of cells.
            long long length = PathLength(cmd.cells);
            // For example, corners 0,0 and 100000,0 count 100001 cells and are refused. A
            // press-cell has one cell, counts 1 and passes.
            if (length > kLongestDrag)
                return fail("drag-cells passes " + std::to_string(length) +
                            " cells; a drag passes at most " + std::to_string(kLongestDrag));
        } else if (verb == "wait") {
            if (!wantArgs(1)) return fail("wait needs a number of seconds");
            char* end = nullptr;
            double s = std::strtod(args[0].c_str(), &end);
            // strtod also accepts "inf" and "nan", and turns "1e999" into infinity, hence the
            // isfinite test; *end refuses trailing text such as "2s".
            if (*end || !std::isfinite(s) || s < 0 || s > 1e6)
                return fail("'" + args[0] + "' is not a number of seconds");
            cmd.kind = PlayCommandKind::Wait;
            cmd.seconds = s;
        } else if (verb == "resize") {
            if (!wantArgs(1)) return fail("resize needs a size WxH");
            long long w = 0, h = 0;
            auto x = args[0].find('x');
            if (x != std::string::npos) {
                w = WholeNumber(args[0].substr(0, x));
                h = WholeNumber(args[0].substr(x + 1));
            }
            // A missing 'x' leaves both at 0 and a malformed half gives -1, so this one test
            // covers bad syntax as well as bad sizes. "720x1280x2" fails because its second half
            // is not all digits.
            if (w < 1 || h < 1 || w > 16384 || h > 16384)
                return fail("'" + args[0] + "' is not a size WxH in pixels");
            cmd.kind = PlayCommandKind::Resize;
            cmd.width = static_cast<int>(w);
            cmd.height = static_cast<int>(h);
        } else {
            return fail("unknown command '" + verb + "'");
        }
        script.commands_.push_back(std::move(cmd));
    }
    return script;
}

std::optional<PlayScript> PlayScript::Load(const std::string& path, std::string& error) {
    // A directory opens as an empty stream and a FIFO blocks the open: only a regular file
    // is a script.
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    // status follows symbolic links, so a link to a regular file is accepted. If the query itself
    // fails, the open below decides.
    if (!ec && status.type() != std::filesystem::file_type::regular) {
        error = path + ": is not a regular file";
        return std::nullopt;
    }
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream s;
    s << f.rdbuf();
    return Parse(s.str(), path, error);
}

long long PlayScript::PathLength(const std::vector<GridPoint>& corners) {
    if (corners.empty()) return 0;
    long long length = 1;
    for (std::size_t i = 1; i < corners.size(); ++i) {
        GridPoint a = corners[i - 1], b = corners[i];
        // A diagonal step changes row and column together, so a leg costs its longer side: 0,0 to
        // 3,1 adds 3 to the starting cell, 4 in all. A repeated corner adds 0.
        length += std::max(std::abs(b.row - a.row), std::abs(b.column - a.column));
    }
    return length;
}

std::vector<GridPoint> PlayScript::CellsAlong(const std::vector<GridPoint>& corners) {
    std::vector<GridPoint> out;
    auto push = [&](GridPoint p) {
        // Drops only a cell equal to the one just before it; a path that crosses itself lists the
        // crossing cell again.
        if (out.empty() || !(out.back() == p)) out.push_back(p);
    };
    if (corners.empty()) return out;
    push(corners[0]);
    for (std::size_t i = 1; i < corners.size(); ++i) {
        GridPoint a = corners[i - 1], b = corners[i];
        int steps = std::max(std::abs(b.row - a.row), std::abs(b.column - a.column));
        // Starts at 1 because the leg's first corner is already in the list. From 0,0 to 3,1 the
        // steps give 1,0 then 2,1 then 3,1. Equal corners give no steps, so the division never
        // sees 0.
        for (int s = 1; s <= steps; ++s) {
            double t = static_cast<double>(s) / steps;
            push({static_cast<int>(std::lround(a.row + (b.row - a.row) * t)),
                  static_cast<int>(std::lround(a.column + (b.column - a.column) * t))});
        }
    }
    return out;
}

}  // namespace gf
