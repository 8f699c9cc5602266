// The page's touches and mouse, fed into the game's input (platform/input.h).
//
// Touches fill the touch list; the game runs its touch path on the web. The browser's touch
// identifiers are arbitrary numbers (Safari's are large), so each finger gets the lowest free
// finger id: the first finger down is always 0, the one the pointer dispatch follows. In a
// desktop browser the mouse stands for that first finger (and is fed as the mouse too), but
// only while no real finger is down, so a laptop with a touch screen never gets two finger 0s.
//
// Positions arrive in CSS pixels from the canvas's top-left; the game wants its own screen
// pixels from the bottom-left, so every point is scaled and flipped.
#pragma once

#include <vector>

#include "platform/math.h"

struct EmscriptenTouchEvent;
struct EmscriptenMouseEvent;

namespace gf {

class WebInput {
  public:
    // Listens on the canvas (the selector, "#canvas"); the page's size comes from SetViewport.
    void Install(const char* canvasSelector);

    // The canvas's CSS height and the game's screen pixels to a CSS pixel, whenever they change.
    void SetViewport(double cssHeight, double gamePerCss);

    bool OnTouch(int eventType, const EmscriptenTouchEvent& event);
    bool OnMouse(int eventType, const EmscriptenMouseEvent& event);

    int fingersDown() const { return static_cast<int>(fingers_.size()); }
    // Counts the page's touch and mouse events on the canvas (a settled field wakes on one).
    void CountEvent() { ++events_; }
    unsigned long long eventCount() const { return events_; }

  private:
    struct Finger {
        long browserId;
        int fingerId;
    };
    Vector2 ToScreen(long cssX, long cssY) const;
    int FingerFor(long browserId, bool create);
    void Release(long browserId);

    std::vector<Finger> fingers_;
    bool mouseHeld_ = false;
    double cssHeight_ = 0;
    double gamePerCss_ = 1;
    unsigned long long events_ = 0;
};

}  // namespace gf
