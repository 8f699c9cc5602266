// The easing curves tweens shape their progress with, known by their usual names.
//
// EaseValue maps a linear progress t in [0, 1] to the eased progress; every curve gives exactly
// 0 at t = 0 and exactly 1 at t = 1, so a finished tween lands on its end value. Back, Elastic
// and the bounce family leave [0, 1] in between on purpose (the overshoot is the point).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace gf {

// clang-format off
enum class Ease : std::uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};
// clang-format on

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// What a tween uses when nobody picks an ease.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The overshoot of the Back curves; 1.70158 gives the classic 10 % overshoot.
inline constexpr float kBackOvershoot = 1.70158f;

float EaseValue(Ease ease, float t);

// "OutQuint" and the like, exactly as the enumerators are spelled.
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace gf
