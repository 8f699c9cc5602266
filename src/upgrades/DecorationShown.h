// DecorationShown: one decoration's place in a farm's yard, where its piece stands once the
// player has bought it (the n-th of a decoration bought again and again from the n-th
// purchase). The piece is made only then: a decoration not bought costs a frame nothing.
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
    TemplateRef piece;      // made under this object the first time it is shown

    void Start() override;
    void Refresh();
    // The piece standing now, or nullptr.
    GameObject* Shown() const;

  private:
    Ref<GameObject> made_;
};

}  // namespace gf
