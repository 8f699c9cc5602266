// Each crop kind bound to its class, in the order of the kinds' list: the crop templates add a
// kind's component through this table and nothing else. A kind listed without its class here,
// or a class out of step with the list, does not compile.
#pragma once

#include <array>
#include <string_view>

#include "core/CropKinds.h"
#include "crops/Meat.h"
#include "crops/MeatSquare.h"
#include "crops/Patty.h"
#include "crops/Ribs.h"
#include "crops/Sausage.h"
#include "crops/Steak.h"
#include "crops/Stick.h"
#include "crops/TBone.h"

namespace gf {

struct CropKindClass {
    const char* name;
    ItemObject* (*add)(GameObject& root);
};

template <class Kind>
ItemObject* AddCropKindAs(GameObject& root) {
    return root.AddComponent<Kind>();
}

template <class Kind>
constexpr CropKindClass CropKindRow() {
    return {Kind::kTypeName, &AddCropKindAs<Kind>};
}

inline constexpr std::array<CropKindClass, kCropKindNames.size()> kCropKindClasses = {
    CropKindRow<Meat>(),    CropKindRow<MeatSquare>(), CropKindRow<Patty>(), CropKindRow<Ribs>(),
    CropKindRow<Sausage>(), CropKindRow<Steak>(),      CropKindRow<Stick>(), CropKindRow<TBone>()};

namespace detail {
constexpr bool CropClassesFollowTheKinds() {
    for (std::size_t i = 0; i < kCropKindNames.size(); ++i)
        if (std::string_view(kCropKindClasses[i].name) != kCropKindNames[i]) return false;
    return true;
}
}  // namespace detail
static_assert(detail::CropClassesFollowTheKinds(),
              "every crop kind needs its class, in the order of kCropKindNames");

// The kind's component added to root; null for a name that is no crop kind.
inline ItemObject* AddCropKind(GameObject& root, std::string_view name) {
    for (const CropKindClass& kind : kCropKindClasses)
        if (name == kind.name) return kind.add(root);
    return nullptr;
}

}  // namespace gf
