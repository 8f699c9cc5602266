/*
 * Turns an amount into money text by rounding its decimal digits as characters, not by float
 * arithmetic. The unscaled amount picks the suffix; scaled amounts then go through the two-decimal
 * rounding, while those below 1000, negatives included, keep their plain digits.
 */
#include "core/PriceText.h"

#include <cmath>
#include <string>

#include "core/FloatText.h"

namespace gf {

namespace {

std::string NonFinite(float value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

// At most two decimals, a tie away from zero, trailing zeros and a bare "." dropped. Rounds
// the float's own shortest digits, so 1.005f counts as the tie it reads as.
std::string TwoDecimals(float value) {
    if (!std::isfinite(value)) return NonFinite(value);
    std::string text = FloatText::Plain(value);
    bool negative = !text.empty() && text[0] == '-';
    std::string digits = negative ? text.substr(1) : text;
    std::size_t dot = digits.find('.');
    std::string whole = dot == std::string::npos ? digits : digits.substr(0, dot);
    std::string fraction = dot == std::string::npos ? "" : digits.substr(dot + 1);
    // The third decimal alone decides: 1005 scales to 1.005, its kept digits 100 become 101,
    // giving $1.01k.
    bool roundUp = fraction.size() > 2 && fraction[2] >= '5';
    fraction.resize(std::min<std::size_t>(fraction.size(), 2), '0');
    // Padding to exactly two decimals lets the split after rounding count from the end.
    fraction.resize(2, '0');
    std::string all = whole + fraction;
    if (roundUp) {
        std::size_t i = all.size();
        while (i > 0) {
            --i;
            if (all[i] == '9') {
                all[i] = '0';
                // A carry past the front adds a digit: 9.999 goes 999, 000, 1000 and ends as 10.
                if (i == 0) all.insert(all.begin(), '1');
            } else {
                ++all[i];
                break;
            }
        }
    }
    whole = all.substr(0, all.size() - 2);
    fraction = all.substr(all.size() - 2);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    std::string out = whole.empty() ? "0" : whole;
    if (!fraction.empty()) out += "." + fraction;
    // A value such as -0.001 rounds to 0 and drops its sign.
    if (negative && out != "0") out.insert(out.begin(), '-');
    return out;
}

}  // namespace

std::string PriceText::GetText(float price) {
    std::string text = FloatText::Plain(price);
    if (price >= 1000) text = TwoDecimals(price / 1000) + "k";
    // From 1000000 on, this replaces the k text set just above.
    if (price >= 1000000) text = TwoDecimals(price / 1000000) + "M";
    return "$" + text;
}

std::string PriceText::GetText(int price) {
    return GetText(static_cast<float>(price));
}

}  // namespace gf
