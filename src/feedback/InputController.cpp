#include "feedback/InputController.h"

#include "core/GameController.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace gf {

void InputController::Start() {
    gameController = GameController::Instance();
}

void InputController::Update() {
    if (platformInputPath == InputPath::Mouse)
        GetMouseInput();
    else
        GetTouchInput();
}

void InputController::GetTouchInput() {
    if (Input::touchCount() == 0) return;
    const Touch first = Input::GetTouch(0);
    // Only the frame a touch lands is checked against the UI: a drag that starts on a button
    // and leaves it still reports its moves and its end.
    if (first.phase == TouchPhase::Began && IsPointerOverUI(first.fingerId)) return;
    // Two fingers mean nothing to this game; not even an end is reported for them.
    if (Input::touchCount() != 1) return;

    Vector3Event* picked = nullptr;
    switch (first.phase) {
        case TouchPhase::Began:
            picked = &onTouchStarted;
            break;
        case TouchPhase::Moved:
            picked = &onTouchMove;
            break;
        case TouchPhase::Stationary:
            picked = &onTouchStationary;
            break;
        case TouchPhase::Ended:
            picked = &onTouchEnded;
            break;
        case TouchPhase::Canceled:
            return;
    }
    picked->Invoke(Vector3{first.position.x, first.position.y, 0});
}

void InputController::GetMouseInput() {
    const bool down = Input::GetMouseButtonDown(0);
    if (down && IsPointerOverUI(kMousePointerId)) return;

    const Vector3 mouse = Input::mousePosition();
    if (down) {
        onTouchStarted.Invoke(mouse);
    } else if (Input::GetMouseButton(0)) {
        if (Distance(mouse, previousMousePosition) < 0.001f)
            onTouchStationary.Invoke(mouse);
        else
            onTouchMove.Invoke(mouse);
    } else if (Input::GetMouseButtonUp(0)) {
        onTouchEnded.Invoke(mouse);
    }
    previousMousePosition = mouse;
}

}  // namespace gf
