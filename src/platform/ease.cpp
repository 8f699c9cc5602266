/*
 * Turns a linear progress into an eased one with closed-form curves, and translates between curve
 * values and their spelled names. The calculation keeps no state: it settles the two ends first,
 * then picks one formula by a switch, leaning on small power helpers and one shared bounce curve.
 * The name table is indexed by the enum's numeric value, so its order has to follow the
 * enumerators exactly, in both directions of the lookup.
 */
#include "platform/ease.h"

#include <array>
#include <cmath>

#include "platform/math.h"

namespace gf {

namespace {

float Pow2(float x) {
    return x * x;
}
float Pow3(float x) {
    return x * x * x;
}
float Pow4(float x) {
    return Pow2(x) * Pow2(x);
}
float Pow5(float x) {
    return Pow4(x) * x;
}

// Four parabolas of the same steepness, each shifted so that it meets the next at height 1. The
// first reaches 7.5625 * (1 / 2.75)^2 = 1 at t = 1 / 2.75; the second is centred on 1.5 / 2.75,
// dips to 0.75 there and is back at 1 at 2 / 2.75. Changing one constant alone opens a jump
// between the arcs.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// clang-format off
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",
    "InSine",    "OutSine",    "InOutSine",
    "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",
    "InQuart",   "OutQuart",   "InOutQuart",
    "InQuint",   "OutQuint",   "InOutQuint",
    "InExpo",    "OutExpo",    "InOutExpo",
    "InCirc",    "OutCirc",    "InOutCirc",
    "InBack",    "OutBack",    "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce",
};
// clang-format on

}  // namespace

float EaseValue(Ease ease, float t) {
    // Pinning the ends keeps finished tweens exact even where a curve's formula only gets
    // close to 0 or 1 (Expo, Elastic).
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    constexpr float c1 = kBackOvershoot;
    // A larger overshoot for InOutBack, whose halves are each drawn at half height and would
    // otherwise swing out less.
    constexpr float c2 = c1 * 1.525f;
    // One more than c1, so that c3 - c1 = 1 and the cubic of InBack ends on 1.
    constexpr float c3 = c1 + 1.0f;
    constexpr float c4 = 2.0f * kPi / 3.0f;
    constexpr float c5 = 2.0f * kPi / 4.5f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) * 0.5f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        // The InOut curves run the In shape at double speed and half height up to t = 0.5, then
        // its mirror image. Both halves must give 0.5 in the middle: here 2 * 0.25 and 1 - 1 *
        // 0.5.
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - Pow2(-2.0f * t + 2.0f) * 0.5f;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - Pow3(1.0f - t);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - Pow3(-2.0f * t + 2.0f) * 0.5f;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1.0f - Pow4(1.0f - t);
        case Ease::InOutQuart:
            return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - Pow4(-2.0f * t + 2.0f) * 0.5f;
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            return 1.0f - Pow5(1.0f - t);
        case Ease::InOutQuint:
            return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f - Pow5(-2.0f * t + 2.0f) * 0.5f;
        case Ease::InExpo:
            return std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f
                            : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
        // The clamp above keeps t inside (0, 1), so the circle formulas never take the root of a
        // negative number.
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                            : (std::sqrt(1.0f - Pow2(-2.0f * t + 2.0f)) + 1.0f) * 0.5f;
        // Falls below 0 before it rises: at t = 0.5 it gives about 0.338 - 0.425 = -0.088.
        case Ease::InBack:
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: {
            float u = t - 1.0f;
            return 1.0f + c3 * u * u * u + c1 * u * u;
        }
        case Ease::InOutBack: {
            if (t < 0.5f) {
                float u = 2.0f * t;
                return u * u * ((c2 + 1.0f) * u - c2) * 0.5f;
            }
            float u = 2.0f * t - 2.0f;
            return (u * u * ((c2 + 1.0f) * u + c2) + 2.0f) * 0.5f;
        }
        case Ease::InElastic:
            return -std::exp2(10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c4);
        // The 0.75 sets the phase: at t = 0 the sine is sin(-pi / 2) = -1, which cancels the added
        // 1, so the curve leaves from 0 without a jump.
        case Ease::OutElastic:
            return std::exp2(-10.0f * t) * std::sin((t * 10.0f - 0.75f) * c4) + 1.0f;
        case Ease::InOutElastic:
            return t < 0.5f
                       ? -(std::exp2(20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) *
                             0.5f
                       : (std::exp2(-20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) *
                                 0.5f +
                             1.0f;
        // The bounce formula is written for the landing, so the start is had by running it
        // backwards and upside down.
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    }
    // Reached only by a value that matches no enumerator, which then behaves as Linear.
    return t;
}

// A value beyond the table gives an empty view. The views point at string literals, so they never
// expire.
std::string_view EaseName(Ease ease) {
    auto i = static_cast<std::size_t>(ease);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

// Matches the whole name, case included; an unknown name gives nullopt rather than a default
// curve.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

}  // namespace gf
