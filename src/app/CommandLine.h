// The command line of the grillfield binary. The game itself has no options; these are for
// tests, benchmarks, bug reports and the developers' panel.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace gf {

struct CommandLine {
    bool headless = false;
    long long frames = -1;  // -1: until the script quits, or 600 frames without one
    std::optional<std::string> script;
    std::optional<std::string> dataDir;
    std::optional<std::string> screenshot;
    int width = 0, height = 0;             // --size WxH, device pixels; 0: the reference size
    std::optional<std::string> uiDump;     // --ui-dump FILE: the visible UI at the end of the run
    std::optional<std::string> content;    // another content file, for tests
    std::optional<std::string> now;        // --now ISO-8601: the wall clock's start
    std::vector<std::string> devCommands;  // clear-save, add-money, burst
    bool stateHash = false;                // --state-hash: print the end state's fingerprint
    bool help = false;                     // --help: print the usage and stop

    // Fills `out`, or returns the one line that says what is wrong.
    static std::optional<std::string> Parse(int argc, char** argv, CommandLine& out);
    static const char* Usage();
};

// Says on stderr why the run cannot go on ("grillfield: ...") and returns its exit code, 2.
int Refuse(const std::string& line);

}  // namespace gf
