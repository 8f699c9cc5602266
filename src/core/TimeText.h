// TimeText: the one way the game writes a span of time, on the cards, over the crops, on the
// win screen and wherever else a duration is shown.
//
// "45s" under a minute, "2:05" under an hour, "1:02:05" from an hour on. Whole seconds only:
// the caller says how a fraction goes (a countdown rounds up, a duration to the nearest).
#pragma once

#include <string>

namespace gf {

class TimeText {
  public:
    TimeText() = delete;

    // Negative spans read as "0s".
    static std::string GetText(long long wholeSeconds);
    // Rounded to the nearest whole second; what is not a finite number reads as "0s".
    static std::string GetText(float seconds);
};

}  // namespace gf
