// What the game asks of the application: where it may keep files, which version it is,
// whether this is a development build, the frame-rate settings, and a debugger break.
#pragma once

#include <optional>
#include <string>

namespace gf {

class Application {
  public:
    // The persistent data folder, created when first asked for. On the desktop
    // $XDG_DATA_HOME/grillfield, else ~/.local/share/grillfield, unless overridden.
    static std::string PersistentDataPath();
    static void SetPersistentDataPath(std::string path);  // empty: back to the default

    static std::string Version();      // the project version of the build
    static bool IsDevelopmentBuild();  // debug builds
    // For a test that plays the other kind of build; nothing puts the build's own kind back.
    static void OverrideDevelopmentBuild(std::optional<bool> development);
    static bool IsEditor() { return false; }

    static int TargetFrameRate();  // -1: the platform's default
    static void SetTargetFrameRate(int fps);
    static int VSyncCount();
    static void SetVSyncCount(int count);
};

class Debug {
  public:
    // Pauses under a debugger in a development build; does nothing when none is attached, and
    // nothing in a player build: a tracer such as strace passes the trap on, and the player's
    // game would die of its own development aid.
    static void Break();
    static bool DebuggerAttached();
};

}  // namespace gf
