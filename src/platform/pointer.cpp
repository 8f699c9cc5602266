/*
 * Reads one pointer state per frame and routes it in a fixed order: first to the press and click
 * bookkeeping for UI buttons, then, if no UI was hit and colliders are not held back, to the
 * collider under a ray from the main camera. OnPointerEvents keeps hovered_, pressedButton_ and
 * pressedAt_ between frames, so one press is followed across several calls. A frame without a
 * pointer clears the remembered hover and button.
 */
#include "platform/pointer.h"

#include <vector>

#include "platform/camera.h"
#include "platform/input.h"

namespace gf {

namespace {

struct Pointer {
    bool present = false;
    bool began = false;
    bool ended = false;
    bool canceled = false;
    Vector2 position{};
};

Pointer ReadPointer() {
    Pointer p;
    const std::vector<Touch>& touches = Input::touches();
    if (!touches.empty()) {
        // Two fingers or more are a gesture, not a pointer.
        if (touches.size() >= 2) return p;
        for (const Touch& t : touches) {
            if (t.fingerId != PointerSystem::kPointerFinger) continue;
            p.present = true;
            p.began = t.phase == TouchPhase::Began;
            p.ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            p.canceled = t.phase == TouchPhase::Canceled;
            p.position = t.position;
        }
        return p;
    }
    p.began = Input::GetMouseButtonDown(0);
    p.ended = Input::GetMouseButtonUp(0);
    // The release frame counts as present even when the button no longer reads as down; otherwise
    // OnPointerEvents would return early and the click would be lost.
    p.present = p.began || p.ended || Input::GetMouseButton(0);
    Vector3 m = Input::mousePosition();
    p.position = {m.x, m.y};
    return p;
}

Button* ButtonOf(GameObject* uiHit) {
    return uiHit ? uiHit->GetComponentInParent<Button>() : nullptr;
}

// To every live, active and enabled component of the object, in the order they were added;
// a handler may add components or destroy things, so the list is taken first.
template <class Hook>
void Deliver(GameObject& go, Hook hook) {
    std::vector<Ref<Component>> targets;
    for (const auto& c : go.components()) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled() || c->gameObject().IsMarkedForDestruction()) continue;
        hook(*c);
    }
}

}  // namespace

PointerSystem::PointerSystem(Scene& /*scene*/) {}

void PointerSystem::OnPointerEvents() {
    Pointer p = ReadPointer();
    if (!p.present) {
        hovered_.reset();
        pressedButton_.reset();
        return;
    }
    GameObject* uiHit = RaycastUI(p.position);
    if (p.began) {
        hovered_.reset();  // a new press enters whatever it lands on
        pressedButton_ = ButtonOf(uiHit);
        pressedAt_ = p.position;
    }
    if (pressedButton_) {
        // Squared lengths are compared, so no root is needed: a move of (6, 8) gives 100 and still
        // clicks, (8, 8) gives 128 and drops the button for the rest of the press.
        const Vector2 moved = p.position - pressedAt_;
        if (moved.x * moved.x + moved.y * moved.y > kClickSlop * kClickSlop) pressedButton_.reset();
    }
    if (p.ended) {
        // Both references are cleared before Click runs, so whatever the click sets off finds no
        // press in progress.
        Button* pressed = pressedButton_.get();
        hovered_.reset();
        pressedButton_.reset();
        if (pressed && !p.canceled && ButtonOf(uiHit) == pressed) pressed->Click();
        return;
    }
    // Forgetting the hover here means that coming back to the same collider enters it again.
    if (uiHit || collidersHeld_) {
        hovered_.reset();
        return;
    }

    Camera* camera = Camera::main();
    RaycastHit hit;
    Collider* under = nullptr;
    if (camera && Physics::Raycast(camera->ScreenPointToRay(p.position), hit)) under = hit.collider;
    if (under != hovered_.get()) {
        hovered_ = under;
        if (under) Deliver(under->gameObject(), [](Component& c) { c.OnPointerEnter(); });
    }
    if (p.began && under) Deliver(under->gameObject(), [](Component& c) { c.OnPointerDown(); });
}

}  // namespace gf
