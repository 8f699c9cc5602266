/*
 * Turns calls on the current scene into tweens held by that scene's TweenManager. A shortcut wraps
 * its object in a getter and a setter, hands both to the manager, then binds the tween to a life
 * so that it stops with the object. From then on the scene drives everything: OnTweenStep advances
 * the manager, which calls the setters, and NextWake reports how long nothing will change. The
 * manager is looked up afresh on every call, so a change of scene changes which tweens these
 * functions reach.
 */
#include "platform/tweens.h"

#include <algorithm>
#include <utility>

namespace gf {

TweenSystem::TweenSystem(Scene& scene) : scene_(&scene) {}

// Game seconds become real seconds by dividing by the time scale: a change due in 2 game seconds
// at scale 0.5 is 4 real seconds away, so an unscaled tween due in 3 wins. At scale 0 game time
// stands still and only unscaled tweens can wake the scene; the test also keeps the division off
// zero.
double TweenSystem::NextWake() {
    double game = kNoWake, real = kNoWake;
    manager_.NextWake(game, real);
    const float scale = scene_->timeScale();
    return std::min(real, scale > 0 ? game / scale : kNoWake);
}

void TweenSystem::OnTweenStep(float gameDelta, float unscaledDelta) {
    manager_.Update(gameDelta, unscaledDelta);
}

TweenManager& Tweens::Manager() {
    if (Scene* scene = Scene::Current()) return scene->System<TweenSystem>().manager();
    Log::Error("Tweens used with no scene alive; the tween will never run");
    // Built on the first stray call and shared by later ones. No scene steps it, so handles made
    // here are valid but their tweens stay where they are.
    static TweenManager orphan;
    return orphan;
}

// The room belongs to the current scene's manager only; a later scene has its own and needs its
// own call.
void Tweens::Init(int tweenCapacity, int sequenceCapacity) {
    Manager().Init(tweenCapacity, sequenceCapacity);
}

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                 float duration) {
    return Manager().To(std::move(getter), std::move(setter), endValue, duration);
}

Tween Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                 Vector3 endValue, float duration) {
    return Manager().To(std::move(getter), std::move(setter), endValue, duration);
}

Tween Tweens::To(std::function<gf::Color()> getter, std::function<void(gf::Color)> setter,
                 gf::Color endValue, float duration) {
    return Manager().To(std::move(getter), std::move(setter), endValue, duration);
}

Tween Tweens::Float(float from, float to, float duration, std::function<void(float)> onValue) {
    return Manager().Float(from, to, duration, std::move(onValue));
}

Sequence Tweens::CreateSequence() {
    return Manager().CreateSequence();
}

int Tweens::Kill(std::string_view id, bool complete) {
    return Manager().Kill(id, complete);
}

int Tweens::KillAll(bool complete) {
    return Manager().KillAll(complete);
}

// A transform lives exactly as long as its object.
Tween Tweens::Move(Transform& transform, Vector3 endValue, float duration) {
    // The closures outlive this call and hold a bare pointer, which does not keep the transform
    // alive. The SetTarget below is what stops them from running once the object is gone.
    Transform* t = &transform;
    Tween tween = Manager().To([t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); },
                               endValue, duration);
    tween.SetTarget(t->gameObject().life());
    return tween;
}

Tween Tweens::MoveLocal(Transform& transform, Vector3 endValue, float duration) {
    Transform* t = &transform;
    Tween tween = Manager().To([t] { return t->localPosition(); },
                               [t](Vector3 v) { t->SetLocalPosition(v); }, endValue, duration);
    tween.SetTarget(t->gameObject().life());
    return tween;
}

Tween Tweens::Scale(Transform& transform, Vector3 endValue, float duration) {
    Transform* t = &transform;
    Tween tween = Manager().To([t] { return t->localScale(); },
                               [t](Vector3 v) { t->SetLocalScale(v); }, endValue, duration);
    tween.SetTarget(t->gameObject().life());
    return tween;
}

Tween Tweens::Scale(Transform& transform, float endValue, float duration) {
    // The three axes start from their own values and end equal: (1, 2, 1) scaled to 3 passes (2,
    // 2.5, 2) halfway through the change.
    return Scale(transform, Vector3{endValue, endValue, endValue}, duration);
}

Tween Tweens::Color(Graphic& graphic, gf::Color endValue, float duration) {
    Graphic* g = &graphic;
    // Writes all four channels, alpha included. If a Fade runs on the same graphic, whichever of
    // the two is advanced last in a frame decides the alpha.
    Tween tween = Manager().To([g] { return g->color; }, [g](gf::Color c) { g->color = c; },
                               endValue, duration);
    tween.SetTarget(g->life());
    return tween;
}

Tween Tweens::Fade(Graphic& graphic, float endAlpha, float duration) {
    Graphic* g = &graphic;
    Tween tween = Manager().To([g] { return g->color.a; }, [g](float a) { g->color.a = a; },
                               endAlpha, duration);
    tween.SetTarget(g->life());
    return tween;
}

Tween Tweens::Color(std::function<gf::Color()> getter, std::function<void(gf::Color)> setter,
                    gf::Color endValue, float duration, std::shared_ptr<Life> target) {
    Tween tween = Manager().To(std::move(getter), std::move(setter), endValue, duration);
    tween.SetTarget(std::move(target));
    return tween;
}

Tween Tweens::Fade(std::function<gf::Color()> getter, std::function<void(gf::Color)> setter,
                   float endAlpha, float duration, std::shared_ptr<Life> target) {
    // Only the alpha moves; the colour is read afresh at every step so a tint tween running
    // alongside keeps its own channels.
    auto get = std::make_shared<std::function<gf::Color()>>(std::move(getter));
    // Both closures need the getter, and copying a std::function copies what it holds. Shared
    // pointers give them one getter and one setter with one state, released with the last closure.
    auto set = std::make_shared<std::function<void(gf::Color)>>(std::move(setter));
    Tween tween = Manager().To([get] { return (*get)().a; },
                               [get, set](float a) {
                                   // With the getter returning (1, 0, 0, 0.8) and a step of 0.5,
                                   // the setter receives (1, 0, 0, 0.5).
                                   gf::Color c = (*get)();
                                   c.a = a;
                                   (*set)(c);
                               },
                               endAlpha, duration);
    tween.SetTarget(std::move(target));
    return tween;
}

Tween Tweens::AnchorPos(RectTransform& rect, Vector2 endValue, float duration) {
    RectTransform* r = &rect;
    // Tweened as a vector with z = 0, so speed-based tweens measure the on-screen distance.
    Tween tween = Manager().To(
        [r] {
            // The anchored position is worked out from the parent's size at each read and write,
            // so the end value stays relative to the anchors even if the parent is resized midway.
            Vector2 p = r->anchoredPosition();
            return Vector3{p.x, p.y, 0};
        },
        [r](Vector3 v) {
            r->SetAnchoredPosition({v.x, v.y});
        },
        Vector3{endValue.x, endValue.y, 0}, duration);
    tween.SetTarget(r->life());
    return tween;
}

Tween Tweens::AnchorPosX(RectTransform& rect, float endValue, float duration) {
    RectTransform* r = &rect;
    Tween tween = Manager().To([r] { return r->anchoredPosition().x; },
                               [r](float x) {
                                   // The other axis is read at the moment of writing, not when the
                                   // tween is made, so an X and a Y tween can run on one rectangle
                                   // together without undoing each other.
                                   r->SetAnchoredPosition({x, r->anchoredPosition().y});
                               },
                               endValue, duration);
    tween.SetTarget(r->life());
    return tween;
}

Tween Tweens::AnchorPosY(RectTransform& rect, float endValue, float duration) {
    RectTransform* r = &rect;
    Tween tween = Manager().To([r] { return r->anchoredPosition().y; },
                               [r](float y) {
                                   r->SetAnchoredPosition({r->anchoredPosition().x, y});
                               },
                               endValue, duration);
    tween.SetTarget(r->life());
    return tween;
}

}  // namespace gf
