/*
 * Turns raw touch and mouse changes into a view that stays fixed for a whole frame. The Feed*
 * calls append changes to a queue in the current scene's InputSystem; OnFrameBegin first ages last
 * frame's state, then runs the queue through Apply. A change that would hide an edge already shown
 * this frame goes back to the queue for the next one, in its old order. Wheel steps bypass the
 * queue and are summed instead. The static readers look the system up at each call and give empty
 * or zero results when there is none.
 */
#include "platform/input.h"

#include <algorithm>
#include <string>

#include "platform/pointer.h"

namespace gf {

namespace {

// Reading may find no input system, and each reader then answers with an empty result. Feeding
// goes through FeedTarget instead, which asks the scene for a reference and so fails only without
// a scene.
InputSystem* CurrentInput() {
    Scene* scene = Scene::Current();
    return scene ? scene->FindSystem<InputSystem>() : nullptr;
}

// Feeding needs a scene to hold the state; the pointer dispatch comes with it.
InputSystem* FeedTarget() {
    Scene* scene = Scene::Current();
    if (!scene) {
        Log::Error("Input fed with no scene alive; dropped");
        return nullptr;
    }
    scene->System<PointerSystem>();
    return &scene->System<InputSystem>();
}

bool Contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// --- Input ------------------------------------------------------------------------------------

int Input::touchCount() {
    InputSystem* in = CurrentInput();
    return in ? static_cast<int>(in->touches().size()) : 0;
}

Touch Input::GetTouch(int i) {
    const std::vector<Touch>& all = touches();
    if (i < 0 || i >= static_cast<int>(all.size())) {
        Log::Error("Input.GetTouch: no touch at index " + std::to_string(i));
        return {};
    }
    return all[static_cast<std::size_t>(i)];
}

const std::vector<Touch>& Input::touches() {
    // Static so that the reference returned without an input system stays valid after the call.
    static const std::vector<Touch> kNone;
    InputSystem* in = CurrentInput();
    return in ? in->touches() : kNone;
}

bool Input::GetMouseButtonDown(int button) {
    InputSystem* in = CurrentInput();
    return in && in->mouseDown(button);
}

bool Input::GetMouseButton(int button) {
    InputSystem* in = CurrentInput();
    return in && in->mouseHeld(button);
}

bool Input::GetMouseButtonUp(int button) {
    InputSystem* in = CurrentInput();
    return in && in->mouseUp(button);
}

Vector3 Input::mousePosition() {
    InputSystem* in = CurrentInput();
    if (!in) return {};
    Vector2 p = in->mousePosition();
    return {p.x, p.y, 0};
}

void Input::FeedTouchDown(int fingerId, Vector2 position) {
    if (InputSystem* in = FeedTarget())
        in->Feed({InputSystem::Kind::TouchDown, fingerId, position});
}

void Input::FeedTouchMove(int fingerId, Vector2 position) {
    if (InputSystem* in = FeedTarget())
        in->Feed({InputSystem::Kind::TouchMove, fingerId, position});
}

void Input::FeedTouchUp(int fingerId, Vector2 position) {
    if (InputSystem* in = FeedTarget()) in->Feed({InputSystem::Kind::TouchUp, fingerId, position});
}

void Input::FeedTouchCancel(int fingerId) {
    if (InputSystem* in = FeedTarget()) in->Feed({InputSystem::Kind::TouchCancel, fingerId, {}});
}

void Input::FeedMouseMove(Vector2 position) {
    if (InputSystem* in = FeedTarget()) in->Feed({InputSystem::Kind::MouseMove, 0, position});
}

void Input::FeedMouseDown(int button, Vector2 position) {
    if (InputSystem* in = FeedTarget()) in->Feed({InputSystem::Kind::MouseDown, button, position});
}

void Input::FeedMouseUp(int button, Vector2 position) {
    if (InputSystem* in = FeedTarget()) in->Feed({InputSystem::Kind::MouseUp, button, position});
}

void Input::FeedMouseScroll(float steps) {
    // Steps fed between two frames add up: 1 and then 2 read as 3 in the next frame.
    if (InputSystem* in = FeedTarget()) in->pendingScroll_ += steps;
}

float Input::mouseScroll() {
    InputSystem* in = CurrentInput();
    return in ? in->mouseScroll() : 0;
}

// --- InputSystem ------------------------------------------------------------------------------

InputSystem::InputSystem(Scene& /*scene*/) {}

Touch* InputSystem::FindTouch(int fingerId) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

double InputSystem::NextWake() {
    // This frame's scroll and button edges count too: they last one frame, so another has to come
    // and clear them even if nothing new is fed.
    if (!pending_.empty() || !touches_.empty() || pendingScroll_ != 0 || scroll_ != 0) return 0;
    for (const Button& b : mouse_)
        if (b.down || b.held || b.up) return 0;
    return kNoWake;
}

void InputSystem::OnFrameBegin(float /*unscaledDelta*/) {
    // Last frame's ends are gone; everything still down holds still until told otherwise.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // Only the edges are cleared; `held` lasts until a MouseUp is applied.
    for (Button& b : mouse_) b.down = b.up = false;
    scroll_ = pendingScroll_;
    pendingScroll_ = 0;

    // Fingers (and the mouse, id -1) that already have an edge this frame, or whose earlier
    // change had to wait: their later changes wait too, so order is kept.
    std::vector<int> edgedFingers, edgedButtons;
    std::deque<Change> waiting;
    while (!pending_.empty()) {
        Change c = pending_.front();
        pending_.pop_front();
        // Waiting changes go to a separate queue, so this loop ends. When a finger's down, move
        // and up are fed together, this frame shows the down and the other two wait; the next
        // frame applies both and shows Ended with the move's delta.
        if (!Apply(c, edgedFingers, edgedButtons)) waiting.push_back(c);
    }
    pending_ = std::move(waiting);
}

// True also covers changes that were ignored or rejected with an error, so a bad one leaves the
// queue instead of being tried again each frame.
bool InputSystem::Apply(const Change& c, std::vector<int>& edgedFingers,
                        std::vector<int>& edgedButtons) {
    const bool isMouse =
        c.kind == Kind::MouseMove || c.kind == Kind::MouseDown || c.kind == Kind::MouseUp;
    if (isMouse) {
        // Any mouse edge this frame holds back every later mouse change, moves included, so the
        // frame of a press reports where the press happened.
        if (!edgedButtons.empty()) {
            edgedButtons.push_back(c.id);
            return false;
        }
        if (c.kind == Kind::MouseMove) {
            mousePosition_ = c.position;
            return true;
        }
        if (!Valid(c.id)) {
            Log::Error("Input: no mouse button " + std::to_string(c.id));
            return true;
        }
        Button& b = mouse_[c.id];
        if (c.kind == Kind::MouseDown) {
            if (b.held) return true;  // a repeated press changes nothing
            b.down = b.held = true;
        } else {
            if (!b.held) return true;
            b.held = false;
            b.up = true;
        }
        mousePosition_ = c.position;
        edgedButtons.push_back(c.id);
        return true;
    }

    // Fingers wait separately, unlike mouse buttons, which hold each other back. A move is not
    // entered in edgedFingers, so a move and the lift after it can land in one frame.
    if (Contains(edgedFingers, c.id)) return false;
    Touch* t = FindTouch(c.id);
    switch (c.kind) {
        case Kind::TouchDown:
            if (t) {
                Log::Error("Input: finger " + std::to_string(c.id) + " went down twice");
                return true;
            }
            touches_.push_back({c.id, c.position, {}, TouchPhase::Began});
            edgedFingers.push_back(c.id);
            return true;
        case Kind::TouchMove:
            if (!t) {
                Log::Error("Input: finger " + std::to_string(c.id) + " moved but is not down");
                return true;
            }
            if (c.position == t->position) return true;
            // Deltas add up over the frame's moves: (0, 0) to (3, 0) to (3, 4) gives (3, 4), not
            // just the last step's (0, 4).
            t->deltaPosition = t->deltaPosition + (c.position - t->position);
            t->position = c.position;
            t->phase = TouchPhase::Moved;
            return true;
        case Kind::TouchUp:
        case Kind::TouchCancel:
            if (!t) {
                Log::Error("Input: finger " + std::to_string(c.id) + " lifted but is not down");
                return true;
            }
            // A lift may carry a new position, which joins the delta. FeedTouchCancel passes no
            // real position, so a cancelled touch stays where it was last seen.
            if (c.kind == Kind::TouchUp && !(c.position == t->position)) {
                t->deltaPosition = t->deltaPosition + (c.position - t->position);
                t->position = c.position;
            }
            t->phase = c.kind == Kind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            edgedFingers.push_back(c.id);
            return true;
        default:
            return true;
    }
}

}  // namespace gf
