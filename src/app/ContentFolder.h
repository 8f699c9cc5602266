// Where the game's content (game.json, the font, the sounds) is.
//
// An installed game keeps it beside its binary's folder, in ../share/grillfield, so it runs
// from any working directory. A binary run where it was built reads the source tree's content
// folder instead; nothing else ever does, so an installed game never reads a source tree that
// happens to still be around.
#pragma once

#include <string>

namespace gf {

class ContentFolder {
  public:
    // `executable` is the running binary's path; `buildDir` and `sourceContentDir` are the
    // build tree and the source tree's content folder as they were at build time.
    static std::string Find(const std::string& executable, const std::string& buildDir,
                            const std::string& sourceContentDir);
    // The running binary's path, resolved ("/proc/self/exe", else argv[0] made absolute).
    static std::string Executable(const char* argv0);
};

}  // namespace gf
