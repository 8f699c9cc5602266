// Small makers for the screen's widgets, so the layout code reads as a layout.
// Positions are canvas pixels; anchors and pivots as RectTransform has them.
#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

namespace gf {

struct RectLayout {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 size{100, 100};
    Vector2 position{0, 0};

    // Anchored at one point of the parent (0..1 each way), the pivot at the same point.
    static RectLayout At(Vector2 anchor, Vector2 size, Vector2 position = {0, 0}) {
        return {anchor, anchor, anchor, size, position};
    }
    // Stretched over the whole parent.
    static RectLayout Fill() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}; }
};

GameObject* MakeRect(const std::string& name, Transform& parent, const RectLayout& rect);
Image* MakeImage(const std::string& name, Transform& parent, const RectLayout& rect,
                 const std::string& sprite, Color color);
Text* MakeText(const std::string& name, Transform& parent, const RectLayout& rect,
               const std::string& text, float fontSize, Color color = Color::White());
// A button with a background image and, when `label` is not empty, a centred label.
Button* MakeButton(const std::string& name, Transform& parent, const RectLayout& rect,
                   const std::string& sprite, Color color, const std::string& label = {},
                   float fontSize = 28);

}  // namespace gf
