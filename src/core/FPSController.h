// FPSController: fixes the frame rate once, before its first frame.
#pragma once

#include "core/Singleton.h"

namespace gf {

class FPSController : public Singleton<FPSController> {
  public:
    static constexpr const char* kTypeName = "FPSController";

    int targetFPS = 60;  // authored

    void Start() override;
};

}  // namespace gf
