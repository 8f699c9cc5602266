// Yard: the decorations a player buys for the yard round the grill, what money is for once a
// farm has nothing left to sell. Each is bought once, or (with a price growth) again and again,
// dearer each time, so money never just piles up. What was bought is kept by name in the
// game's extras: it stands on every farm, after a restart and through a new franchise, and a
// game without the extras file simply has a bare yard.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/event.h"

namespace gf {

class GameController;

class Yard : public Component {
  public:
    static constexpr const char* kTypeName = "Yard";
    // No price grows past the dearest one a content may set.
    static constexpr std::int64_t kDearest = 100'000'000;

    struct Decoration {
        std::string name, title;
        std::int32_t price = 0;  // the first one
        float priceGrowth = 0;   // each one bought makes the next this much dearer; 0: once
    };
    std::vector<Decoration> decorations;  // authored, in the yard's order

    // Raised when something was bought.
    Event onChanged;

    // How many of decoration i the player has.
    int Count(std::size_t i) const;
    bool Repeatable(std::size_t i) const;
    // Bought once and not to be bought again.
    bool SoldOut(std::size_t i) const;
    // What the next one costs.
    std::int32_t Price(std::size_t i) const;
    bool CanBuy(std::size_t i) const;
    // Pays for the next one and keeps it; false (and nothing changes) when it cannot be had.
    bool Buy(std::size_t i);

    // The price of the one after `bought` of them: the first price grown `bought` times, kept
    // to three figures so it reads as a price, and never above kDearest.
    static std::int32_t PriceAfter(std::int32_t price, float growth, int bought);

  private:
    GameController* Game() const;
};

}  // namespace gf
