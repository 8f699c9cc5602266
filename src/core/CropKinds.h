// The class names of the crop kinds: what a saved crop's kind may name, and what a content
// file's crop may be.
#pragma once

#include <array>
#include <string_view>

namespace gf {

inline constexpr std::array<const char*, 12> kCropKindNames = {
    "Brisket", "Ham",   "Hog",     "Meat",  "MeatSquare", "Patty",
    "Ribs",    "Roast", "Sausage", "Steak", "Stick",      "TBone"};

inline bool IsCropKindName(std::string_view name) {
    for (const char* kind : kCropKindNames)
        if (name == kind) return true;
    return false;
}

}  // namespace gf
