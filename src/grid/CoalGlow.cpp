/*
 * Each frame moves one shared warmth value according to the plot's lock state, then uses it to
 * blend three materials from a cold colour to a glowing one. Only the two ember sets flicker.
 */
#include "grid/CoalGlow.h"

#include <algorithm>
#include <cmath>

#include "grid/MapCell.h"

namespace gf {

namespace {
Color Mix(Color cold, Color warm, float t) {
    return {cold.r + (warm.r - cold.r) * t, cold.g + (warm.g - cold.g) * t,
            cold.b + (warm.b - cold.b) * t, 1};
}
}  // namespace

// The weights 0.5, 0.3 and 0.2 add up to 1, so wave stays within -1 to 1 and the result within
// 0.775 ± 0.225.
float CoalGlow::Brightness(float time, float phase) {
    float wave = 0.5f * std::sin(time * 2.3f + phase) + 0.3f * std::sin(time * 5.9f + 2 * phase) +
                 0.2f * std::sin(time * 13.7f + 3 * phase);
    return std::clamp(0.775f + 0.225f * wave, 0.55f, 1.0f);
}

bool CoalGlow::Lit() const {
    const MapCell* cell = plotCell.get();
    return !cell || cell->CellType() != CellType::Locked;
}

void CoalGlow::Start() {
    // A plot open from the start (or bought in an earlier session) glows at once.
    warmth_ = Lit() ? 1.0f : 0.0f;
}

void CoalGlow::Update() {
    const float t = static_cast<float>(scene().time());
    const float step = catchTime > 0 ? scene().deltaTime() / catchTime : 1.0f;
    // Warming is gradual but cooling is immediate; a catchTime of 0 or less gives a step of 1,
    // full warmth in one frame.
    warmth_ = Lit() ? std::min(1.0f, warmth_ + step) : 0.0f;
    auto paint = [&](const MaterialRef& m, float phase, float shade) {
        if (!m) return;
        float b = Brightness(t, phase) * shade;
        // Green falls with the square of b and blue with its cube, so dimmer embers turn redder:
        // at b = 0.55 the factors are 0.55, about 0.30 and about 0.17.
        Color glow{hot.r * b, hot.g * b * b, hot.b * b * b, 1};
        m->SetColor(Mix(Color{kAsh.r * shade, kAsh.g * shade, kAsh.b * shade, 1}, glow, warmth_));
    };
    paint(embersA, 0.0f, 1.0f);
    paint(embersB, 2.1f, 0.85f);
    if (charcoal)
        charcoal->SetColor(Mix(Color{0.1f, 0.095f, 0.09f, 1},
                               Color{hot.r * 0.28f, hot.g * 0.28f, hot.b * 0.28f, 1}, warmth_));
}

}  // namespace gf
