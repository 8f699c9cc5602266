// FloatText: a float as the fewest decimal digits that read back as the same float, never in
// exponent form ("0.1", "16777216", "-0.00001"). Money texts are built from it.
//
// The standard library's to_chars does this where it has the floating-point overloads; the
// browser build's does not, and there Printf() finds the same digits with snprintf/strtof.
// Both are compiled everywhere so the desktop tests hold Printf() to to_chars.
#pragma once

#include <string>

namespace gf {

class FloatText {
  public:
    FloatText() = delete;

    // "NaN", "Infinity", "-Infinity" for the values without digits.
    static std::string Plain(float value);
    static std::string Printf(float value);
};

}  // namespace gf
