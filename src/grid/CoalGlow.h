// The coals under one plot's grates. While the plot is open its embers breathe: two sets, each a
// little brighter and dimmer in its own rhythm, so the glow between the bars flickers rather
// than pulses. Under a plot still for sale they lie cold and grey, and when it is bought they
// catch over a second. Runs on game time, so a headless run draws the same glow every time.
#pragma once

#include "platform/engine.h"
#include "platform/render.h"

namespace gf {

class MapCell;

class CoalGlow : public Component {
  public:
    static constexpr const char* kTypeName = "CoalGlow";

    MaterialRef embersA, embersB, charcoal;
    Color hot{1.0f, 0.45f, 0.12f, 1};  // the embers at their brightest
    // A cell of the plot: the coals are lit while it is not locked (none: always lit).
    Ref<MapCell> plotCell;
    float catchTime = 1.0f;  // seconds from cold to glowing once the plot is bought

    void Start() override;
    void Update() override;

    // How bright a set of embers is at `time` seconds, 0.55 to 1: a few incommensurate waves.
    static float Brightness(float time, float phase);
    // What cold coals look like.
    static constexpr Color kAsh{0.2f, 0.19f, 0.18f, 1};

  private:
    bool Lit() const;
    float warmth_ = 0;  // 0 cold, 1 glowing
};

}  // namespace gf
