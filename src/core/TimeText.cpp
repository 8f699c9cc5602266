/*
 * Formats a span of seconds, the float overload handing its rounded value to the whole-second one.
 */
#include "core/TimeText.h"

#include <cmath>

namespace gf {

namespace {
std::string TwoDigits(long long v) {
    return (v < 10 ? "0" : "") + std::to_string(v);
}
}  // namespace

std::string TimeText::GetText(long long wholeSeconds) {
    const long long s = wholeSeconds < 0 ? 0 : wholeSeconds;
    if (s < 60) return std::to_string(s) + "s";
    if (s < 3600) return std::to_string(s / 60) + ":" + TwoDigits(s % 60);
    return std::to_string(s / 3600) + ":" + TwoDigits(s / 60 % 60) + ":" + TwoDigits(s % 60);
}

std::string TimeText::GetText(float seconds) {
    if (!std::isfinite(seconds)) return GetText(0LL);
    // Rounding comes before the form is chosen, so 59.6 becomes 60 and reads "1:00", not "60s".
    return GetText(std::llround(static_cast<double>(seconds)));
}

}  // namespace gf
