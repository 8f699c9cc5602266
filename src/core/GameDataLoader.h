// GameDataLoader: a record from the bytes of its save file, written by us, .NET or Mono. The bytes
// are untrusted: every object is checked against the one shape a GameData graph may have (the
// game's classes under any library name, member names, member types and the kind of every
// referenced object), and the load holds no more in memory than GameDataSerializer.h says, whatever
// the file's shape. Anything else is a failed load with a message.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/GameData.h"

namespace gf {

class GameDataLoader {
  public:
    // The record, or nullptr with `error` set. `owned`, when given, holds `bytes` and is let go
    // as soon as the stream is read, before the record is built.
    static std::shared_ptr<GameData> Load(std::string_view bytes, std::string* owned,
                                          std::string& error);
};

}  // namespace gf
