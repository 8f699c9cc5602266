#include "feedback/JoystickTutorial.h"

#include <cmath>

#include "platform/ui.h"
#include "platform/wake.h"

namespace gf {

void JoystickTutorial::Start() {
    startPos = transform().position();
    // The finger traces its eight for as long as it is shown.
    WakeSources::Of(scene()).Add(*this, [] { return 0.0; });
}

void JoystickTutorial::Update() {
    const float t = static_cast<float>(scene().timeSinceLevelLoad());
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // Half the frequency sideways traces the eight; the minus sends the first swing downwards.
    transform().SetPosition({startPos.x + std::sin(t * 0.5f * speed) * xScale * w / 100,
                             startPos.y + std::sin(t * speed) * yScale * h / -100, startPos.z});
}

}  // namespace gf
