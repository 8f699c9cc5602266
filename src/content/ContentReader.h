// Reads and checks content/game.json. A file that cannot be played is refused as a whole
// with one ContentError line naming the file, the field and the fault, so the game never
// starts half-built.
#pragma once

#include <string>

#include "content/GameContent.h"

namespace gf {

class ContentReader {
  public:
    // Throws ContentError.
    static GameContent ReadFile(const std::string& path);
    // `file` names the document in messages.
    static GameContent ReadText(const std::string& text, const std::string& file);
};

}  // namespace gf
