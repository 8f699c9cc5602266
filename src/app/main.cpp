// grillfield: the game. `--headless` runs it without a window for tests and benchmarks.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/engine.h"

namespace {

int Usage(const std::string& problem) {
    std::fprintf(stderr, "grillfield: %s\n", problem.c_str());
    std::fprintf(stderr, "usage: grillfield --headless [--frames N] [--data-dir DIR]\n");
    return 2;
}

bool ParseCount(std::string_view text, long long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    std::string s(text);
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (*end != '\0' || v < 0) return false;
    out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool headless = false;
    long long frames = 600;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&](const char* flag) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)flag;
            return argv[++i];
        };
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--frames") {
            const char* v = value("--frames");
            if (!v || !ParseCount(v, frames)) return Usage("--frames needs a whole number");
        } else if (arg == "--data-dir") {
            const char* v = value("--data-dir");
            if (!v) return Usage("--data-dir needs a folder");
            gf::Application::SetPersistentDataPath(v);
        } else {
            return Usage("unknown option " + std::string(arg));
        }
    }
    if (!headless) return Usage("the window build is not available yet; run with --headless");

    gf::Scene scene;
    constexpr float kFrameTime = 1.0f / 60.0f;
    for (long long f = 0; f < frames; ++f) scene.Step(kFrameTime);
    scene.Quit();
    return 0;
}
