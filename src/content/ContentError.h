// A fault in the content file: one line naming the file, the field's path and what is wrong,
// e.g. "content/game.json: crops[2].size.rows: must be at least 1, got 0".
#pragma once

#include <stdexcept>
#include <string>

namespace gf {

class ContentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace gf
