/*
 * Repaints two ember materials every frame from summed sine waves, dimming green and blue faster
 * than red.
 */
#include "feedback/CoalGlow.h"

#include <algorithm>
#include <cmath>

namespace gf {

float CoalGlow::Brightness(float time, float phase) {
    // The weights add up to 1, so 0.775 plus or minus 0.225 spans the range.
    float wave = 0.5f * std::sin(time * 2.3f + phase) + 0.3f * std::sin(time * 5.9f + 2 * phase) +
                 0.2f * std::sin(time * 13.7f + 3 * phase);
    return std::clamp(0.775f + 0.225f * wave, 0.55f, 1.0f);
}

void CoalGlow::Update() {
    const float t = Time::time();
    auto paint = [&](const MaterialRef& m, float phase) {
        if (!m) return;
        float b = Brightness(t, phase);
        m->SetColor(Color{hot.r * b, hot.g * b * b, hot.b * b * b, 1});
    };
    paint(embersA, 0.0f);
    paint(embersB, 2.1f);
}

}  // namespace gf
