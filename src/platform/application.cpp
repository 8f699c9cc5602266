/*
 * Answers the game's questions about its data folder, version, build kind and frame pacing from
 * process-wide settings and compile-time macros. Overrides for the folder and the build kind are
 * looked up first, and the built-in answer is used when none is set. The frame-rate values are
 * only stored here for others to read.
 */
#include "platform/application.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace gf {

namespace {
std::string& OverridePath() {
    static std::string path;
    return path;
}
int g_targetFrameRate = -1;
int g_vSyncCount = 1;

std::string DefaultDataPath() {
#ifdef __EMSCRIPTEN__
    return "/persistent";
#else
    // A variable that is set but empty counts as unset; otherwise the folder would land at the
    // file system's root.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/grillfield";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/grillfield";
    return "./grillfield-data";
#endif
}

std::optional<bool>& DevelopmentOverride() {
    static std::optional<bool> development;
    return development;
}
}  // namespace

std::string Application::PersistentDataPath() {
    std::string path = OverridePath().empty() ? DefaultDataPath() : OverridePath();
    std::error_code ec;
    // The error_code overload reports failure without throwing. The path is returned even if the
    // folder could not be made, so callers find out when they open a file in it.
    std::filesystem::create_directories(path, ec);
    return path;
}

void Application::SetPersistentDataPath(std::string path) {
    OverridePath() = std::move(path);
}

std::string Application::Version() {
#ifdef GRILLFIELD_VERSION
    return GRILLFIELD_VERSION;
#else
    return "0.0.0";
#endif
}

bool Application::IsDevelopmentBuild() {
    if (DevelopmentOverride()) return *DevelopmentOverride();
#ifdef GRILLFIELD_DEVELOPMENT_BUILD
    return true;
#else
    return false;
#endif
}

void Application::OverrideDevelopmentBuild(std::optional<bool> development) {
    DevelopmentOverride() = development;
}

int Application::TargetFrameRate() {
    return g_targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    g_targetFrameRate = fps;
}
int Application::VSyncCount() {
    return g_vSyncCount;
}
void Application::SetVSyncCount(int count) {
    g_vSyncCount = count;
}

bool Debug::DebuggerAttached() {
#ifdef __linux__
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // "TracerPid:" is 10 characters long, so atoi starts at the tab after it and skips that; 0
        // means no tracer.
        if (line.rfind("TracerPid:", 0) == 0) return std::atoi(line.c_str() + 10) != 0;
    }
#endif
    return false;
}

void Debug::Break() {
    if (Application::IsDevelopmentBuild() && DebuggerAttached()) std::raise(SIGTRAP);
}

}  // namespace gf
