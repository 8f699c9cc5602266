// How the level list runs on past its last level, by the names content gives it
// ("loadingType"): the reader takes only the names of this table and the scene builder sets the
// level controller from the row.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace gf {

enum class LoadType : std::int32_t { Random = 0, StartOver = 1 };

struct LoadTypeName {
    const char* name;
    LoadType type;
};

inline constexpr std::array<LoadTypeName, 2> kLoadTypes = {
    {{"StartOver", LoadType::StartOver}, {"Random", LoadType::Random}}};

inline const LoadTypeName* FindLoadType(std::string_view name) {
    for (const LoadTypeName& row : kLoadTypes)
        if (name == row.name) return &row;
    return nullptr;
}

}  // namespace gf
