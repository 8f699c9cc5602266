#include "core/FloatText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace gf {

namespace {

std::string NonFinite(float value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

}  // namespace

std::string FloatText::Plain(float value) {
    if (!std::isfinite(value)) return NonFinite(value);
#if defined(__cpp_lib_to_chars)
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (ec != std::errc{}) return "0";
    return std::string(buf, end);
#else
    return Printf(value);
#endif
}

std::string FloatText::Printf(float value) {
    if (!std::isfinite(value)) return NonFinite(value);
    // printf rounds to the nearest, so the first precision whose text reads back as the value
    // has the fewest significant digits; nine always do for a float.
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
        // A whole number is written out exactly, as to_chars does in fixed form.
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
}

}  // namespace gf
