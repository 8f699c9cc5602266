// Save files written to make a careless reader spend far more memory than the file is long: the
// shapes the save loader must refuse (or load) within a small multiple of the file's size. The
// table test, the benchmark of the load's peak heap and the fuzzer's seeds share them.
#pragma once

#include <string>
#include <vector>

namespace gf {

struct HostileSave {
    std::string name;
    std::string bytes;
    // A part of the message the load refuses it with; empty: the file loads.
    std::string refusal;
};

// Each shape at roughly `bytes` bytes (a few shapes are a fixed few hundred bytes whatever the
// size asked for).
std::vector<HostileSave> HostileSaves(size_t bytes);

}  // namespace gf
