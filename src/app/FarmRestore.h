// A farm brought back from a backup: checked as the game checks its own save at start, and only
// then made the save, with the farm it replaces kept beside it.
//
// The browser build's page hands over the bytes of a file the player picked; they are as
// untrusted as any save (a damaged download, some other file). The check reads them through the
// same bounded read and loader as a save at start, so a file passes here exactly when the game
// would load it. All of it goes through the files kind, so tests run it in memory.
#pragma once

#include <string>

namespace gf {

class FarmRestore {
  public:
    // Empty when `bytes` load as a save; otherwise what is wrong with them, one line.
    static std::string Check(const std::string& bytes);

    // Moves the save at `savePath` (when there is one) to `savePath`.kept-N, N past every such
    // name, and writes `bytes` whole in its place. False with `error` set when either step
    // fails; the old save is then still where it was, or kept under `kept`.
    static bool Replace(const std::string& savePath, const std::string& bytes, std::string& kept,
                        std::string& error);
};

}  // namespace gf
