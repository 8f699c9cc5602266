/*
 * Picks the content folder from where the running binary lies, trying the installed layout before
 * the build tree; filesystem errors land in an error_code instead of being thrown.
 */
#include "app/ContentFolder.h"

#include <filesystem>
#include <system_error>

namespace gf {

namespace fs = std::filesystem;

std::string ContentFolder::Executable(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    return exe.string();
}

std::string ContentFolder::Find(const std::string& executable, const std::string& buildDir,
                                const std::string& sourceContentDir) {
    std::error_code ec;
    const fs::path exe = fs::weakly_canonical(executable, ec);
    const fs::path installed = (exe.parent_path().parent_path() / "share" / "grillfield");
    if (fs::exists(installed / "game.json", ec)) return installed.string();
    if (!buildDir.empty()) {
        const fs::path build = fs::weakly_canonical(buildDir, ec);
        // With a build tree of /b, /b/app/game gives app/game and counts as inside, while /b2/game
        // gives ../b2/game and doesn't, though the paths begin alike.
        const fs::path inside = exe.lexically_relative(build);
        if (!ec && !inside.empty() && *inside.begin() != "..") return sourceContentDir;
    }
    // Not installed and not in its build tree: the installed place, so the error names it.
    return installed.string();
}

}  // namespace gf
