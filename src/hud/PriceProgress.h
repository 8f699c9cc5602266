// How near the money is to a price, as a bar filling from the left: a plot's price tag fills
// as the money rises and is full once it can be bought. Updated when the money changes.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/engine.h"

namespace gf {

class GameController;
class Image;

class PriceProgress : public Component {
  public:
    static constexpr const char* kTypeName = "PriceProgress";

    Ref<Image> fill;                      // a Filled image
    std::function<std::int64_t()> price;  // what is being saved up for

    void Start() override;
    // The share of the price the money covers, 0 to 1 (1 for a price of 0 or less).
    static float Share(std::int64_t money, std::int64_t price);

  private:
    void Show();
    Ref<GameController> game_;
};

}  // namespace gf
