// PriceText: the short money text of the counter, the catalogue, earnings and plot prices.
//
// "$" + amount, with "k" from 1000 and "M" from 1000000 and at most two decimals. The text is
// the same on every machine: the decimal separator is always ".", never the locale's.
#pragma once

#include <string>

namespace gf {

class PriceText {
  public:
    PriceText() = delete;

    static std::string GetText(float price);
    // Goes through float like the float form, so amounts above 2^24 lose their low digits.
    static std::string GetText(int price);
};

}  // namespace gf
