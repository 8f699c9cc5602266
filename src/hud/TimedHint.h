// A short line that shows for a few seconds and goes by itself ("a little help: +$5" when the
// field tops the money up for a player who ran out).
#pragma once

#include <string>

#include "platform/engine.h"

namespace gf {

class TimedHint : public Component {
  public:
    static constexpr const char* kTypeName = "TimedHint";

    float seconds = 2.5f;     // real seconds shown
    Ref<GameObject> backing;  // shown and hidden with the label (a banner's plate), if set

    // Shows `text` on the label of this object from now on for `seconds`.
    void Show(const std::string& text);
    void Awake() override;
    void Update() override;

  private:
    float left_ = 0;
};

}  // namespace gf
