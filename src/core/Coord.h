// A grid coordinate: Row then Column, 32-bit each, compared and hashed by both components.
// Saved as the value type "Coord" with the members "Row" and "Column".
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace gf {

struct Coord {
    static constexpr const char* kTypeName = "Coord";

    int32_t Row = 0;
    int32_t Column = 0;

    constexpr Coord() = default;
    constexpr Coord(int32_t row, int32_t column) : Row(row), Column(column) {}

    // Component-wise with 32-bit two's-complement wrap-around (no signed overflow in C++).
    friend constexpr Coord operator+(Coord a, Coord b) {
        return Coord(
            static_cast<int32_t>(static_cast<uint32_t>(a.Row) + static_cast<uint32_t>(b.Row)),
            static_cast<int32_t>(static_cast<uint32_t>(a.Column) +
                                 static_cast<uint32_t>(b.Column)));
    }
    friend constexpr Coord operator-(Coord a, Coord b) {
        return Coord(
            static_cast<int32_t>(static_cast<uint32_t>(a.Row) - static_cast<uint32_t>(b.Row)),
            static_cast<int32_t>(static_cast<uint32_t>(a.Column) -
                                 static_cast<uint32_t>(b.Column)));
    }
    friend constexpr bool operator==(Coord a, Coord b) {
        return a.Row == b.Row && a.Column == b.Column;
    }
    friend constexpr bool operator!=(Coord a, Coord b) { return !(a == b); }
};

}  // namespace gf

template <>
struct std::hash<gf::Coord> {
    size_t operator()(gf::Coord c) const noexcept {
        uint64_t v = (static_cast<uint64_t>(static_cast<uint32_t>(c.Row)) << 32) |
                     static_cast<uint32_t>(c.Column);
        // A 64-bit mix so neighbouring cells do not crowd one bucket.
        v ^= v >> 33;
        v *= 0xff51afd7ed558ccdULL;
        v ^= v >> 33;
        return static_cast<size_t>(v);
    }
};
