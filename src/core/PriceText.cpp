#include "core/PriceText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace gf {

namespace {

std::string NonFinite(float value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

// The shortest digits that read back as the same float, never in exponent form.
std::string PlainText(float value) {
    if (!std::isfinite(value)) return NonFinite(value);
#if defined(__cpp_lib_to_chars)
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (ec != std::errc{}) return "0";
    return std::string(buf, end);
#else
    // The browser build's standard library has no floating-point to_chars. The fewest
    // significant digits that read back as the same float are found with printf, which rounds
    // to the nearest, and then written out without an exponent.
    char buf[64];
    for (int precision = 0;; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision, static_cast<double>(value));
        if (std::strtof(buf, nullptr) == value || precision >= 8) break;
    }
    const std::string text = buf;  // [-]d[.ddd]e(+|-)xx
    const bool negative = text[0] == '-';
    const std::size_t e = text.find('e');
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (text[i] != '.') digits += text[i];
    const int exponent = std::atoi(text.c_str() + e + 1);
    if (exponent >= 0 && digits.size() <= static_cast<std::size_t>(exponent) + 1) {
        // A whole number: written exactly, the nearest of the equally short choices.
        std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(value));
        return buf;
    }
    std::string out = negative ? "-" : "";
    if (exponent < 0) {
        out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
        out += digits.substr(0, whole) + "." + digits.substr(whole);
    }
    return out;
#endif
}

// At most two decimals, a tie away from zero, trailing zeros and a bare "." dropped. Rounds
// the float's own shortest digits, so 1.005f counts as the tie it reads as.
std::string TwoDecimals(float value) {
    if (!std::isfinite(value)) return NonFinite(value);
    std::string text = PlainText(value);
    bool negative = !text.empty() && text[0] == '-';
    std::string digits = negative ? text.substr(1) : text;
    std::size_t dot = digits.find('.');
    std::string whole = dot == std::string::npos ? digits : digits.substr(0, dot);
    std::string fraction = dot == std::string::npos ? "" : digits.substr(dot + 1);
    bool roundUp = fraction.size() > 2 && fraction[2] >= '5';
    fraction.resize(std::min<std::size_t>(fraction.size(), 2), '0');
    fraction.resize(2, '0');
    std::string all = whole + fraction;
    if (roundUp) {
        std::size_t i = all.size();
        while (i > 0) {
            --i;
            if (all[i] == '9') {
                all[i] = '0';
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
    if (negative && out != "0") out.insert(out.begin(), '-');
    return out;
}

}  // namespace

std::string PriceText::GetText(float price) {
    std::string text = PlainText(price);
    if (price >= 1000) text = TwoDecimals(price / 1000) + "k";
    if (price >= 1000000) text = TwoDecimals(price / 1000000) + "M";
    return "$" + text;
}

std::string PriceText::GetText(int price) {
    return GetText(static_cast<float>(price));
}

}  // namespace gf
