// GameDataWriter: a record as the bytes of its save file, laid out the way .NET's BinaryFormatter
// lays out the same object graph (the order of its objects, its ids and its class records), so
// the bytes are the ones .NET and Mono write for it.
#pragma once

#include <string>

#include "core/GameData.h"

namespace gf {

class GameDataWriter {
  public:
    static std::string Write(const GameData& data);
};

}  // namespace gf
