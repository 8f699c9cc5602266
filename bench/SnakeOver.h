// The script line of a finger dragged over every cell of a field's rows, the way the benchmarks
// plant a whole field through the pointer path.
#pragma once

#include <sstream>
#include <string>

namespace gf {

// The drag that walks every cell of rows `first` to `last` and the first `columns` columns, row
// by row.
inline std::string SnakeOver(int first, int last, int columns) {
    std::ostringstream path;
    path << "drag-cells";
    for (int r = first; r <= last; ++r) {
        int from = (r - first) % 2 == 0 ? 0 : columns - 1, to = columns - 1 - from;
        path << ' ' << r << ',' << from << ' ' << r << ',' << to;
    }
    path << '\n';
    return path.str();
}

}  // namespace gf
