// A farm brought back from a backup (FarmBackup): checked as the game checks its own files at
// start, and only then made the save and its extras, with the farm it replaces kept beside it.
//
// The browser build's page hands over the bytes of a file the player picked; they are as
// untrusted as any save (a damaged download, some other file). The check reads the save through
// the same bounded read and loader as a save at start, so a file passes here exactly when the
// game would load it, and reads the extras as the game reads them: extras the game could not
// read are left out (the farm comes back without them, as the game would play it), never the
// farm. All of it goes through the files kind, so tests run it in memory.
#pragma once

#include <string>

#include "app/FarmBackup.h"

namespace gf {

class FarmRestore {
  public:
    // Empty when `bytes` hold a farm the game loads, which is then in `farm` (its extras only
    // when they can be read: `note` then says why they were left out); otherwise what is wrong,
    // one line.
    static std::string Check(const std::string& bytes, FarmBackup& farm, std::string& note);

    // Moves the save at `savePath` (when there is one) to `savePath`.kept-N, N past every such
    // name, and its extras at `extrasPath` likewise (they belong to that farm), then writes the
    // farm's save whole in its place, and its extras when it has them. False with `error` set
    // when a step of the save fails; the old save is then still where it was, or kept under
    // `kept`. Extras that cannot be written are logged: the farm plays without them.
    static bool Replace(const std::string& savePath, const std::string& extrasPath,
                        const FarmBackup& farm, std::string& kept, std::string& error);
};

}  // namespace gf
