/*
 * Turns the canvas's touch and mouse events into touch and mouse feeds on the game's Input. The
 * callbacks set by Install count each event, then pass it to OnTouch or OnMouse, which convert its
 * position with ToScreen, so SetViewport has to supply the canvas height and scale first. Fingers
 * and the mouse share finger id 0: a touch event cancels a mouse stroke in progress, and the mouse
 * is ignored while fingers_ holds a finger.
 */
#include "app/web/WebInput.h"

#include <emscripten/html5.h>

#include <algorithm>

#include "platform/input.h"

namespace gf {

namespace {

EM_BOOL TouchCallback(int eventType, const EmscriptenTouchEvent* event, void* user) {
    auto* input = static_cast<WebInput*>(user);
    // Counted before handling, so events OnTouch or OnMouse turn down still wake a settled field
    // in WebGame::Frame.
    input->CountEvent();
    return input->OnTouch(eventType, *event) ? EM_TRUE : EM_FALSE;
}

EM_BOOL MouseCallback(int eventType, const EmscriptenMouseEvent* event, void* user) {
    auto* input = static_cast<WebInput*>(user);
    input->CountEvent();
    return input->OnMouse(eventType, *event) ? EM_TRUE : EM_FALSE;
}

}  // namespace

void WebInput::Install(const char* canvasSelector) {
    // Handled touches are not turned into mouse events by the browser (the callbacks return
    // true, which prevents the default), so one finger is never fed twice.
    emscripten_set_touchstart_callback(canvasSelector, this, EM_FALSE, TouchCallback);
    emscripten_set_touchmove_callback(canvasSelector, this, EM_FALSE, TouchCallback);
    emscripten_set_touchend_callback(canvasSelector, this, EM_FALSE, TouchCallback);
    emscripten_set_touchcancel_callback(canvasSelector, this, EM_FALSE, TouchCallback);
    emscripten_set_mousedown_callback(canvasSelector, this, EM_FALSE, MouseCallback);
    emscripten_set_mousemove_callback(canvasSelector, this, EM_FALSE, MouseCallback);
    emscripten_set_mouseup_callback(canvasSelector, this, EM_FALSE, MouseCallback);
    emscripten_set_mouseleave_callback(canvasSelector, this, EM_FALSE, MouseCallback);
}

void WebInput::SetViewport(double cssHeight, double gamePerCss) {
    cssHeight_ = cssHeight;
    // A zero or negative scale falls back to 1, so points never collapse onto one spot or flip.
    gamePerCss_ = gamePerCss > 0 ? gamePerCss : 1;
}

// With a CSS height of 800 and a scale of 1.2, the point (100, 200) becomes (120, 720).
Vector2 WebInput::ToScreen(long cssX, long cssY) const {
    return {static_cast<float>(static_cast<double>(cssX) * gamePerCss_),
            static_cast<float>((cssHeight_ - static_cast<double>(cssY)) * gamePerCss_)};
}

// Returns -1 for an unknown touch unless create is set. With ids 0 and 2 taken, a new touch gets
// 1.
int WebInput::FingerFor(long browserId, bool create) {
    for (const Finger& f : fingers_)
        if (f.browserId == browserId) return f.fingerId;
    if (!create) return -1;
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [id](const Finger& f) { return f.fingerId == id; }))
        ++id;
    fingers_.push_back({browserId, id});
    return id;
}

void WebInput::Release(long browserId) {
    fingers_.erase(
        std::remove_if(fingers_.begin(), fingers_.end(),
                       [browserId](const Finger& f) { return f.browserId == browserId; }),
        fingers_.end());
}

bool WebInput::OnTouch(int eventType, const EmscriptenTouchEvent& event) {
    if (mouseHeld_) {
        // A finger landing while the mouse drags ends the mouse's stroke first.
        mouseHeld_ = false;
        // Id 0 must be given up before the loop, which hands it to the first finger.
        Input::FeedTouchCancel(0);
    }
    for (int i = 0; i < event.numTouches; ++i) {
        const EmscriptenTouchPoint& t = event.touches[i];
        // The event also lists fingers that did not change; feeding those would repeat their moves
        // or end them early.
        if (!t.isChanged) continue;
        const Vector2 p = ToScreen(t.targetX, t.targetY);
        switch (eventType) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                if (FingerFor(t.identifier, false) >= 0) break;  // a repeated start
                Input::FeedTouchDown(FingerFor(t.identifier, true), p);
                break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE: {
                int id = FingerFor(t.identifier, false);
                if (id >= 0) Input::FeedTouchMove(id, p);
                break;
            }
            case EMSCRIPTEN_EVENT_TOUCHEND: {
                int id = FingerFor(t.identifier, false);
                if (id < 0) break;
                Input::FeedTouchUp(id, p);
                // Frees the id for the next touch; other fingers keep theirs.
                Release(t.identifier);
                break;
            }
            case EMSCRIPTEN_EVENT_TOUCHCANCEL: {
                int id = FingerFor(t.identifier, false);
                if (id < 0) break;
                Input::FeedTouchCancel(id);
                Release(t.identifier);
                break;
            }
            default:
                break;
        }
    }
    return true;
}

bool WebInput::OnMouse(int eventType, const EmscriptenMouseEvent& event) {
    if (!fingers_.empty()) return false;
    const Vector2 p = ToScreen(event.targetX, event.targetY);
    switch (eventType) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            Input::FeedMouseMove(p);
            Input::FeedMouseDown(event.button, p);
            // Only button 0 acts as a finger; other buttons reach the mouse feed alone.
            if (event.button == 0 && !mouseHeld_) {
                mouseHeld_ = true;
                Input::FeedTouchDown(0, p);
            }
            return true;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            Input::FeedMouseMove(p);
            if (mouseHeld_) Input::FeedTouchMove(0, p);
            return true;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            Input::FeedMouseUp(event.button, p);
            // If leaving the canvas already ended the stroke, mouseHeld_ is false and no second
            // touch up is fed.
            if (event.button == 0 && mouseHeld_) {
                mouseHeld_ = false;
                Input::FeedTouchUp(0, p);
            }
            return true;
        case EMSCRIPTEN_EVENT_MOUSELEAVE:
            // The button's release may never reach the canvas; leaving ends the stroke.
            if (mouseHeld_) {
                mouseHeld_ = false;
                Input::FeedMouseUp(0, p);
                Input::FeedTouchUp(0, p);
            }
            return false;
        default:
            return false;
    }
}

}  // namespace gf
