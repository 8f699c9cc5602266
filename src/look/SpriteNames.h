// The sprites the game draws, by the names widgets give their images: the one list the builders
// check every sprite they hand out against (an unknown name is refused when the scene is built,
// never drawn as a plain box) and the tests walk. "" is no sprite: a plain rectangle in the
// image's colour. A crop kind's picture is "Crop" and the kind's name.
#pragma once

#include <array>
#include <string_view>

namespace gf {

inline constexpr std::array<const char*, 35> kSpriteNames = {
    "Panel",     "EntryLocked",    "EntryUnlocked", "ButtonGreen", "ButtonRed",     "ButtonGrey",
    "Coin",      "HarvestTool",    "HarvestRing",   "StarOutline", "StarFill",      "BarTrack",
    "BarFill",   "IconSound",      "IconSoundOff",  "IconHaptic",  "IconHapticOff", "IconUpgrade",
    "CropMeat",  "CropMeatSquare", "CropPatty",     "CropRibs",    "CropSausage",   "CropSteak",
    "CropStick", "CropTBone",      "CropBrisket",   "CropHam",     "CropRoast",     "CropHog",
    "Lock",      "Badge",          "CardOutline",   "MoreLeft",    "MoreRight"};

// Whether an image may carry this sprite: a name of the list, or none.
inline bool IsSpriteName(std::string_view name) {
    if (name.empty()) return true;
    for (const char* sprite : kSpriteNames)
        if (name == sprite) return true;
    return false;
}

}  // namespace gf
