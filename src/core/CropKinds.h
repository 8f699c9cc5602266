// The crop kinds, by their class names: what a saved crop's kind may name and what a content
// file's crop may be. The saved record names its kinds, so the list lives with the record; the
// crops bind each name to its class (crops/CropKindClasses.h, checked against this list when it
// compiles), and the reader's message and the tests walk the same list.
#pragma once

#include <array>
#include <string_view>

namespace gf {

inline constexpr std::array<const char*, 8> kCropKindNames = {
    "Meat", "MeatSquare", "Patty", "Ribs", "Sausage", "Steak", "Stick", "TBone"};

inline bool IsCropKindName(std::string_view name) {
    for (const char* kind : kCropKindNames)
        if (name == kind) return true;
    return false;
}

}  // namespace gf
