// The whole of a file's bytes, for tests that compare saves byte for byte.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace gf {

inline std::string ReadFileBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

}  // namespace gf
