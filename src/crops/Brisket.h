// Brisket: a slow cut, planted before time away. It behaves as every crop does; its class is the
// kind's identity in the saved record, and its looks come from its template.
#pragma once

#include "crops/ItemObject.h"

namespace gf {

class Brisket : public ItemObject {
  public:
    static constexpr const char* kTypeName = "Brisket";

    Type GetItemType() const override { return Type::Of<Brisket>(); }
    void InitializeAndStartGrowing(float growingTime, int earning, Coord startCell,
                                   float timeElapsed) override;
};

}  // namespace gf
