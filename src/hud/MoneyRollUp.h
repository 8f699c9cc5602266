// The money counter counts up to what came in instead of jumping to it: each frame it shows a
// value closer to the money, all of the way within about half a second. Money spent shows at
// once (the price was the player's own decision; there is nothing to watch).
#pragma once

#include <string>

#include "platform/engine.h"

namespace gf {

class GameController;
class Text;

class MoneyRollUp : public Component {
  public:
    static constexpr const char* kTypeName = "MoneyRollUp";

    Ref<Text> counter;
    float rate = 9;  // share of the way covered per second (eased out)

    void Start() override;
    void LateUpdate() override;
    // The amount the counter shows now.
    long long shown() const { return static_cast<long long>(shown_ + 0.5); }

  private:
    double shown_ = 0;
    // The amount the counter's text was last written for: the text is only made again when the
    // amount moved (or the text was changed from outside).
    long long written_ = -1;
    std::string writtenText_;
};

}  // namespace gf
