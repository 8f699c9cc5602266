// CropTweens: the scene's tween manager as the crops reach it, advanced in the frame's tween
// step. Stands in until the engine drives one tween manager per scene itself.
#pragma once

#include "platform/engine.h"
#include "platform/tween.h"

namespace gf {

class CropTweens : public SceneSystem {
  public:
    explicit CropTweens(Scene&) {}
    static TweenManager& Of(Scene& scene) { return scene.System<CropTweens>().manager; }
    void OnTweenStep(float gameDelta, float unscaledDelta) override {
        manager.Update(gameDelta, unscaledDelta);
    }
    TweenManager manager;
};

}  // namespace gf
