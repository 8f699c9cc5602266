// The decorations a player may buy for the yard ("decorations" in content/game.json), with the
// mesh each is drawn with and the colour of each submesh: the reader refuses any other name and
// the yard builder places each round the grill. A decoration brings its own colours, so it
// looks the same on every farm the player takes it to.
#pragma once

#include <array>
#include <string_view>

#include "platform/math.h"

namespace gf {

struct YardDecorationLook {
    const char* name;
    const char* mesh;
    std::array<Color, 4> paints;  // submesh i; the mesh has no more than four
    int glowing;                  // the submesh that glows (bulbs, embers), or -1
    // How many of it can stand in the yard: a decoration bought again and again shows one
    // more each time, up to this many.
    int mostShown;
};

inline constexpr Color kPoleWood{0.45f, 0.3f, 0.18f, 1};
inline constexpr Color kBlackIron{0.16f, 0.16f, 0.17f, 1};

inline constexpr std::array<YardDecorationLook, 5> kYardDecorationLooks = {{
    {"lights",
     "StringLights",
     {kPoleWood, kBlackIron, Color{1.0f, 0.85f, 0.45f, 1}, kPoleWood},
     2,
     1},
    {"parasol",
     "Parasol",
     {Color{0.9f, 0.22f, 0.2f, 1}, Color{0.97f, 0.95f, 0.9f, 1}, kBlackIron, kBlackIron},
     -1,
     1},
    {"bunting",
     "Bunting",
     {kPoleWood, Color{0.95f, 0.3f, 0.25f, 1}, Color{0.98f, 0.8f, 0.2f, 1},
      Color{0.25f, 0.55f, 0.9f, 1}},
     -1,
     1},
    {"smoker",
     "Smoker",
     {Color{0.2f, 0.2f, 0.22f, 1}, kBlackIron, Color{1.0f, 0.5f, 0.15f, 1}, kPoleWood},
     2,
     1},
    {"trophy",
     "Trophy",
     {Color{1.0f, 0.78f, 0.2f, 1}, Color{0.36f, 0.24f, 0.14f, 1}, Color{1.0f, 0.78f, 0.2f, 1},
      Color{1.0f, 0.78f, 0.2f, 1}},
     -1,
     5},
}};

inline const YardDecorationLook* FindYardDecorationLook(std::string_view name) {
    for (const YardDecorationLook& look : kYardDecorationLooks)
        if (name == look.name) return &look;
    return nullptr;
}

}  // namespace gf
