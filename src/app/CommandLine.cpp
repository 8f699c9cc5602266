/*
 * Parsing is one left-to-right pass over argv that stops at the first argument it cannot accept
 * and returns one line of text for it. Fields filled before that argument keep their values, so
 * `out` is only complete when Parse returns nullopt. Rules that tie options together are checked
 * after the pass, which keeps the order of options free. Refuse turns such a line into stderr
 * output and the exit code 2.
 */
#include "CommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/WallClock.h"

namespace gf {

namespace {
// Only plain digits pass: "-5", "+5" and " 5" are refused at their first character, so --frames
// can never be given the -1 that stands for no count.
bool ParseCount(const std::string& text, long long& out) {
    // Twelve digits reach at most 999999999999, which a long long holds, so strtoll below cannot
    // overflow.
    if (text.empty() || text.size() > 12) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    out = std::strtoll(text.c_str(), nullptr, 10);
    return true;
}

// WxH with each side from 1 to 16384 pixels.
bool ParseSize(const std::string& text, int& width, int& height) {
    // "390x844" splits into "390" and "844". Only the first x splits, so "1x2x3" leaves "2x3",
    // which ParseCount refuses.
    auto x = text.find('x');
    long long w = 0, h = 0;
    if (x == std::string::npos || !ParseCount(text.substr(0, x), w) ||
        !ParseCount(text.substr(x + 1), h))
        return false;
    // Checked while still long long, because a twelve-digit side would not fit an int. The outputs
    // are written only once both sides pass.
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}
}  // namespace

const char* CommandLine::Usage() {
    return "usage: grillfield [--headless [--frames N] [--script FILE] [--screenshot OUT.png]\n"
           "                              [--size WxH] [--ui-dump OUT.json] [--state-hash]]\n"
           "                  [--data-dir DIR] [--content FILE] [--now 2027-01-02T08:00:00Z]\n"
           "                  [--dev clear-save|add-money|burst]";
}

std::optional<std::string> CommandLine::Parse(int argc, char** argv, CommandLine& out) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Moves `i` on to the value, so the loop does not read it again as an option. A missing or
        // empty value is false.
        auto value = [&](std::string& into) -> bool {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return !into.empty();
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--state-hash") {
            out.stateHash = true;
        } else if (arg == "--frames") {
            if (!value(v) || !ParseCount(v, out.frames)) return "--frames needs a whole number";
        } else if (arg == "--script") {
            if (!value(v)) return "--script needs a file";
            out.script = v;
        } else if (arg == "--data-dir") {
            if (!value(v)) return "--data-dir needs a folder";
            out.dataDir = v;
        } else if (arg == "--screenshot") {
            if (!value(v)) return "--screenshot needs a file name";
            out.screenshot = v;
        } else if (arg == "--size") {
            if (!value(v) || !ParseSize(v, out.width, out.height))
                return "--size needs WIDTHxHEIGHT in pixels, like 390x844";
        } else if (arg == "--ui-dump") {
            if (!value(v)) return "--ui-dump needs a file name";
            out.uiDump = v;
        } else if (arg == "--content") {
            if (!value(v)) return "--content needs a file";
            out.content = v;
        } else if (arg == "--now") {
            if (!value(v) || !WallClock::ParseIso8601(v))
                return "--now needs a moment like 2027-01-02T08:00:00Z or "
                       "2027-01-02T08:00:00+01:00";
            out.now = v;
        } else if (arg == "--dev") {
            if (!value(v)) return "--dev needs a command: clear-save, add-money or burst";
            if (v != "clear-save" && v != "add-money" && v != "burst")
                return "unknown developer command " + v + " (clear-save, add-money, burst)";
            out.devCommands.push_back(v);
        } else {
            return "unknown option " + std::string(arg);
        }
    }
    // Has to wait for the whole pass, so that "--size 390x844 --headless" works too. A width above
    // 0 means --size was given, since ParseSize accepts no 0.
    if (!out.headless && (out.width > 0 || out.uiDump))
        return "--size and --ui-dump are for --headless runs";
    return std::nullopt;
}

int Refuse(const std::string& line) {
    std::fprintf(stderr, "grillfield: %s\n", line.c_str());
    return 2;
}

}  // namespace gf
