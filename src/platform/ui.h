// The user-interface toolkit: a screen-space canvas in pixels and its widgets.
//
// Canvas coordinates are screen pixels with the origin at the bottom-left and y up, the same
// space as touch and mouse positions, so a UI element's world position is its screen point.
// A RectTransform keeps its pose in the object's Transform: the local position is the pivot's
// offset from the parent rectangle's pivot, and the anchored position is derived from it.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"

namespace gf {

class Screen {
  public:
    static int width();
    static int height();
    static void SetSize(int width, int height);
};

class RectTransform : public Component {
  public:
    static constexpr const char* kTypeName = "RectTransform";
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};

    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);
    // The rectangle's size in its own (unscaled) pixels.
    Vector2 size() const;
    // The rectangle on the screen: bottom-left corner and size, scales applied.
    void GetWorldRect(Vector2& min, Vector2& max) const;
    bool Contains(Vector2 screenPoint) const;

    // Anchors, pivot and size in one go (the usual way content lays a widget out).
    void Set(Vector2 anchorMinValue, Vector2 anchorMaxValue, Vector2 pivotValue, Vector2 size,
             Vector2 anchoredPos);

  private:
    // The parent rectangle's size and pivot; the screen for the canvas root.
    void ParentRect(Vector2& size, Vector2& parentPivot) const;
};

// Marks the root of a screen-space UI tree; widgets below it are drawn and hit-tested.
class Canvas : public Component {
  public:
    static constexpr const char* kTypeName = "Canvas";
    int sortingOrder = 0;
    // Joins the scene's canvas list, so hit tests never walk the whole scene.
    void Awake() override;
};

// The scene's canvases in the order they awoke.
class CanvasSystem : public SceneSystem {
  public:
    explicit CanvasSystem(Scene& scene);
    void Add(Canvas* canvas) { canvases_.emplace_back(canvas); }
    std::vector<Canvas*> Canvases();

  private:
    std::vector<Ref<Canvas>> canvases_;
};

// Its object's descendants are drawn and take hits only inside its rectangle (a scrolling
// list's viewport); the object itself is unaffected.
class RectMask : public Component {
  public:
    static constexpr const char* kTypeName = "RectMask";
};

// The screen rectangle the masks above an object leave it: everything when none does.
// False when the masks leave nothing at all.
bool VisibleArea(const GameObject& go, Vector2& min, Vector2& max);

class Graphic : public Component {
  public:
    static constexpr const char* kTypeName = "Graphic";
    Color color = Color::White();
    bool raycastTarget = true;
};

enum class TextAlign { Left, Center, Right };

class Text : public Graphic {
  public:
    static constexpr const char* kTypeName = "Text";
    std::string text;
    float fontSize = 32;
    TextAlign alignment = TextAlign::Center;
    Text() { raycastTarget = false; }
};

enum class ImageType { Simple, Filled };

class Image : public Graphic {
  public:
    static constexpr const char* kTypeName = "Image";
    std::string sprite;  // a sprite name from the content; empty draws a plain rectangle
    ImageType type = ImageType::Simple;
    float fillAmount = 1;  // 0..1, horizontal fill from the left for Filled images
};

class Button : public Component {
  public:
    static constexpr const char* kTypeName = "Button";
    Event onClick;
    bool interactable = true;
    // Clicked only when it would react: enabled, interactable and on an active object.
    bool CanClick() const { return interactable && isActiveAndEnabled(); }
    void Click() {
        if (CanClick()) onClick.Invoke();
    }
};

class Scrollbar : public Component {
  public:
    static constexpr const char* kTypeName = "Scrollbar";
    EventT<float> onValueChanged;
    float value() const { return value_; }
    void SetValue(float v);

  private:
    float value_ = 0;
};

// --- Hit testing ------------------------------------------------------------------------------
// What takes pointer hits: an active object under an enabled Canvas with a RectTransform that
// contains the point and either a Graphic with raycastTarget on, or a Button and no Graphic;
// under an enabled RectMask, only where the mask's rectangle holds the point too.
// Canvases with a higher sortingOrder lie on top, and within a canvas later siblings lie on top
// of earlier ones and children on top of their parents (the order they are drawn in).

// The pointer id of the mouse; touches use their finger id.
inline constexpr int kMousePointerId = -1;

// The topmost UI element under a screen point of the current scene, or nullptr.
GameObject* RaycastUI(Vector2 screenPoint);
bool IsPointOverUI(Vector2 screenPoint);
// Whether the mouse (kMousePointerId) or the touch with this finger id is over a UI element;
// false for a finger that is not down.
bool IsPointerOverUI(int pointerId = kMousePointerId);

}  // namespace gf
