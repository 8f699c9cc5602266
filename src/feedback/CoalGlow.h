// The embers under the grates breathe: two sets of coals, each a little brighter and dimmer in
// its own rhythm, so the glow between the bars flickers rather than pulses. Runs on game time,
// so a headless run draws the same glow every time.
#pragma once

#include "platform/engine.h"
#include "platform/render.h"

namespace gf {

class CoalGlow : public Component {
  public:
    static constexpr const char* kTypeName = "CoalGlow";

    MaterialRef embersA, embersB;
    Color hot{1.0f, 0.45f, 0.12f, 1};  // the embers at their brightest

    void Update() override;

    // How bright a set of embers is at `time` seconds, 0.55 to 1: a few incommensurate waves.
    static float Brightness(float time, float phase);
};

}  // namespace gf
