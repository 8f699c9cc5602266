// The scene's tweens: the system that advances them in the frame's tween step, and the shortcuts
// game code uses to tween transforms, widgets and colours.
//
// Every shortcut binds its tween to the life of what it moves (the object for a transform, the
// component for a widget), so a tween whose target was destroyed stops without touching it; a
// tween through a getter and a setter of something else (a material colour) takes that life
// explicitly. Tweens run on game time unless set to unscaled time (Tween::SetUpdate(true)), and
// use the library's default ease (OutQuad) unless told otherwise.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/engine.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace gf {

// Owns the scene's TweenManager; made on first use of Tweens::Manager().
class TweenSystem : public SceneSystem {
  public:
    explicit TweenSystem(Scene& scene);
    void OnTweenStep(float gameDelta, float unscaledDelta) override;
    double NextWake() override;
    TweenManager& manager() { return manager_; }

  private:
    Scene* scene_;
    TweenManager manager_;
};

// Free access to the current scene's tweens.
class Tweens {
  public:
    // The current scene's manager. With no scene alive: an error line and a manager that never
    // advances, so a stray call does no harm.
    static TweenManager& Manager();
    // Reserves room for this many tweens and sequences up front.
    static void Init(int tweenCapacity, int sequenceCapacity);

    static Tween To(std::function<float()> getter, std::function<void(float)> setter,
                    float endValue, float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                    Vector3 endValue, float duration);
    static Tween To(std::function<gf::Color()> getter, std::function<void(gf::Color)> setter,
                    gf::Color endValue, float duration);
    static Tween Float(float from, float to, float duration, std::function<void(float)> onValue);
    static Sequence CreateSequence();
    static int Kill(std::string_view id, bool complete = false);
    static int KillAll(bool complete = false);

    // World position, local position, local scale.
    static Tween Move(Transform& transform, Vector3 endValue, float duration);
    static Tween MoveLocal(Transform& transform, Vector3 endValue, float duration);
    static Tween Scale(Transform& transform, Vector3 endValue, float duration);
    static Tween Scale(Transform& transform, float endValue, float duration);

    // A widget's colour, or only its alpha.
    static Tween Color(Graphic& graphic, gf::Color endValue, float duration);
    static Tween Fade(Graphic& graphic, float endAlpha, float duration);
    // Any colour (a material's), bound to the life of whatever owns it.
    static Tween Color(std::function<gf::Color()> getter, std::function<void(gf::Color)> setter,
                       gf::Color endValue, float duration, std::shared_ptr<Life> target);
    static Tween Fade(std::function<gf::Color()> getter, std::function<void(gf::Color)> setter,
                      float endAlpha, float duration, std::shared_ptr<Life> target);

    // A UI rectangle's anchored position, or one of its axes.
    static Tween AnchorPos(RectTransform& rect, Vector2 endValue, float duration);
    static Tween AnchorPosX(RectTransform& rect, float endValue, float duration);
    static Tween AnchorPosY(RectTransform& rect, float endValue, float duration);
};

}  // namespace gf
