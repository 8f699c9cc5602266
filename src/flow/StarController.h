// StarController: the star row of the level-end screen. SetStars outlines every star and fills
// the first `count` one after another, star i starting d * (i + 1) seconds after the call.
#pragma once

#include <vector>

#include "core/Singleton.h"
#include "flow/Star.h"

namespace gf {

class StarController : public Singleton<StarController> {
  public:
    static constexpr const char* kTypeName = "StarController";

    std::vector<Ref<Star>> _stars;  // in display order
    float _animationDuration = 0;   // seconds, never below 0

    void SetStars(int count);
    void ResetStars();
};

}  // namespace gf
