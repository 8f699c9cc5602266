// JoystickTutorial: moves the tutorial hand in a figure-eight around where it was placed, so
// the player sees the stick being pushed in every direction.
#pragma once

#include "platform/engine.h"

namespace gf {

class JoystickTutorial : public Component {
  public:
    static constexpr const char* kTypeName = "JoystickTutorial";

    float speed = 1;
    float xScale = 1;  // horizontal amplitude, percent of the screen width
    float yScale = 1;  // vertical amplitude, percent of the screen height

    void Start() override;
    void Update() override;

  private:
    Vector3 startPos{};
};

}  // namespace gf
