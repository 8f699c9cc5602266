// DecorationShown: one decoration's piece in a farm's yard, shown once the player has bought
// it (the n-th of a decoration bought again and again shows from the n-th purchase). It sits on
// a holder that stays active, so it hears the purchase while its piece is hidden.
#pragma once

#include <cstddef>

#include "platform/engine.h"

namespace gf {

class Yard;

class DecorationShown : public Component {
  public:
    static constexpr const char* kTypeName = "DecorationShown";

    Ref<Yard> yard;
    std::size_t index = 0;  // which of the yard's decorations
    int atCount = 1;        // shown from this many bought
    Ref<GameObject> piece;

    void Start() override;
    void Refresh();
};

}  // namespace gf
