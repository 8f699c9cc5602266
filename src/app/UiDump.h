// The headless runner's --ui-dump: the UI elements a player can see at the end of a run, as
// one JSON array, for the layout checks. Rectangles are device pixels from the top-left of the
// screen, cut down to what the masks above an element leave of it.
//
//   {"name": "UpgradesButton", "path": "Game/Canvas/InGameUI/UpgradesButton",
//    "rect": [x, y, width, height], "interactive": true, "pressable": true, "hit": true,
//    "text": ""}
//
// "interactive": a button; "pressable": a button that would react now; "hit": a press there
// lands on this element rather than on what lies under it. Elements come in drawing order,
// so a later one lies on top of an earlier one. "covered": wholly under a later element that
// takes hits (the screen dimmed behind an open menu), so seen but out of reach.
// An element a mask cuts (a card scrolled half out of the catalogue) also gets "fullRect", its
// whole rectangle. A label also gets "textSize": [width, height], the size its text takes at its
// font size before the renderer shrinks anything to fit, so a check can tell a label that fits its
// box from one that is squeezed into it.
//
// The field's cells come first, under everything ("cell": true, named "cell R,C", with their
// "state"), then the elements in drawing order with the labels that hang in the world among
// them where the renderer draws them ("world": true); a world label is "covered" when an
// element drawn after it with a visible picture ("panel": true) lies over any part of it.
#pragma once

#include <string>

#include "platform/engine.h"

namespace gf {

class Map;

class UiDump {
  public:
    // False with `error` set to one line when the font or the file cannot be had.
    // The font's measures come from `contentDir`.
    // `map` (may be null) gives the cells.
    static bool Write(Scene& scene, const Map* map, const std::string& path,
                      const std::string& contentDir, std::string& error);
    // The dump as text; `fontPath` measures the labels.
    static bool Make(Scene& scene, const Map* map, const std::string& fontPath, std::string& json,
                     std::string& error);
};

}  // namespace gf
