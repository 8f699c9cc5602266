// The refusal of a name that a fixed table of the game does not hold: "must be one of A, B, C,
// got "x"", spelled from the table itself, so the message never lists a name the game lacks or
// leaves out one it has. A table is an array of names or of rows with a `name`.
#pragma once

#include <string>
#include <string_view>

namespace gf {

inline std::string_view NameOf(const char* name) {
    return name;
}

template <class Row>
std::string_view NameOf(const Row& row) {
    return row.name;
}

template <class Table>
std::string NotOneOf(const Table& table, std::string_view got) {
    std::string out = "must be one of ";
    bool first = true;
    for (const auto& row : table) {
        if (!first) out += ", ";
        out += NameOf(row);
        first = false;
    }
    return out + ", got \"" + std::string(got) + "\"";
}

}  // namespace gf
