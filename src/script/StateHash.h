// A fingerprint of the game's state at one moment, so two runs can be shown to be the same
// run: every object's name, active flag and world transform, the record's money, and every
// cell of the field with its crop (kind, status, growth). Floats count by their bits, so
// the smallest drift shows.
#pragma once

#include <cstdint>
#include <string>

#include "assembly/GameScene.h"
#include "platform/engine.h"

namespace gf {

class StateHash {
  public:
    static std::uint64_t Of(const Scene& scene, const GameScene& game);
    // Sixteen lower-case hex digits.
    static std::string Hex(std::uint64_t hash);
};

}  // namespace gf
