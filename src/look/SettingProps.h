// The props a farm's setting may name ("props" in content/game.json), with the mesh each is
// drawn with and what its submeshes are coloured by: the reader refuses any other name and the
// setting builder places each. The colours are the setting's own (SettingContent).
#pragma once

#include <array>
#include <string_view>

namespace gf {

// How a farm's grill is built round its grates.
enum class GrillStyle { Stand, Pit };

struct GrillStyleName {
    const char* name;
    GrillStyle style;
};

inline constexpr std::array<GrillStyleName, 2> kGrillStyles = {{
    {"stand", GrillStyle::Stand},  // a firebox on four legs
    {"pit", GrillStyle::Pit},      // brick walls on the ground
}};

inline const GrillStyleName* FindGrillStyle(std::string_view name) {
    for (const GrillStyleName& row : kGrillStyles)
        if (name == row.name) return &row;
    return nullptr;
}

// Which of the setting's colours paints a submesh.
enum class SettingPaint { Wood, Fence, Grass, Flower, Metal, White, Sauce, Mustard, Bark, Cut };

struct SettingProp {
    const char* name;
    const char* mesh;
    std::array<SettingPaint, 5> paints;  // submesh i; the mesh has no more than five
};

inline constexpr std::array<SettingProp, 5> kSettingProps = {{
    {"table",
     "Table",
     {SettingPaint::Wood, SettingPaint::Bark, SettingPaint::White, SettingPaint::Sauce,
      SettingPaint::Mustard}},
    {"fence",
     "Fence",
     {SettingPaint::Fence, SettingPaint::Fence, SettingPaint::Fence, SettingPaint::Fence,
      SettingPaint::Fence}},
    {"tufts",
     "Tufts",
     {SettingPaint::Grass, SettingPaint::Flower, SettingPaint::Grass, SettingPaint::Grass,
      SettingPaint::Grass}},
    {"barrel",
     "Barrel",
     {SettingPaint::Wood, SettingPaint::Metal, SettingPaint::Wood, SettingPaint::Wood,
      SettingPaint::Wood}},
    {"logs",
     "Logs",
     {SettingPaint::Bark, SettingPaint::Cut, SettingPaint::Bark, SettingPaint::Bark,
      SettingPaint::Bark}},
}};

inline const SettingProp* FindSettingProp(std::string_view name) {
    for (const SettingProp& prop : kSettingProps)
        if (name == prop.name) return &prop;
    return nullptr;
}

}  // namespace gf
