// The user-interface toolkit: a screen-space canvas in pixels and its widgets.
//
// Canvas coordinates are screen pixels with the origin at the bottom-left and y up, the same
// space as touch and mouse positions, so a UI element's world position is its screen point.
// A RectTransform keeps its pose in the object's Transform: the local position is the pivot's
// offset from the parent rectangle's pivot, and the anchored position is derived from it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render.h"

namespace gf {

// The screen the UI is laid out in. Its units are layout pixels: a device screen of any size
// is given a layout that the 540×960 reference (960×540 on a landscape screen) fits inside,
// the longer side getting the extra room, so widgets keep their authored sizes and only
// their places change.
class Screen {
  public:
    static constexpr int kReferenceWidth = 540;
    static constexpr int kReferenceHeight = 960;

    static int width();
    static int height();
    // Sets the layout size directly; the device is taken to have the same pixels.
    static void SetSize(int width, int height);
    // Sets the device's own pixels; the layout size follows from the reference.
    static void SetPixelSize(int pixelWidth, int pixelHeight);
    static int pixelWidth();
    static int pixelHeight();
    // Device pixels per layout pixel.
    static float pixelsPerUnit();
    // What SetPixelSize would make of a device screen of that size.
    static double PixelsPerUnitFor(int pixelWidth, int pixelHeight);
    // Bumped by every change of size, so layouts can tell that they are stale.
    static unsigned generation();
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

    // Puts the rectangle back where its anchors say in a parent that has changed size since
    // it was last placed, keeping its anchored position (a rotated phone, a browser bar).
    void FollowParent();

  private:
    // The parent rectangle's size and pivot; the screen for the canvas root.
    void ParentRect(Vector2& size, Vector2& parentPivot) const;
    Vector2 AnchorReference(Vector2 parentSize, Vector2 parentPivot) const;

    // The parent rectangle the local position was last worked out in.
    Vector2 placedInSize_{-1, -1};
    Vector2 placedInPivot_{};
    // The parent's RectTransform, kept for as long as the parent stays the same one.
    RectTransform* ParentRectTransform() const;
    mutable Ref<GameObject> parentSeen_;
    mutable std::size_t parentComponents_ = 0;  // how many the parent had when it was looked at
    mutable Ref<RectTransform> parentRect_;
};

// Marks the root of a screen-space UI tree; widgets below it are drawn and hit-tested.
// Labels that hang in the world are drawn between the canvases of negative sortingOrder (under
// them) and the others (over them), so a panel on the screen always hides the labels under it.
class Canvas : public Component {
  public:
    static constexpr const char* kTypeName = "Canvas";
    int sortingOrder = 0;
    // Joins the scene's canvas list, so hit tests never walk the whole scene.
    void Awake() override;
    // Whether this canvas is drawn over the labels that hang in the world.
    bool DrawnOverWorldLabels() const { return sortingOrder >= 0; }
};

// The scene's canvases in the order they awoke. At the start of a frame after the screen
// changed size it lays every canvas out again, parents before children.
class CanvasSystem : public SceneSystem {
  public:
    explicit CanvasSystem(Scene& scene);
    void Add(Canvas* canvas) {
        // The screen the first canvas is laid out on is the one later frames compare with.
        if (canvases_.empty()) screenGeneration_ = Screen::generation();
        canvases_.emplace_back(canvas);
    }
    std::vector<Canvas*> Canvases();
    // The live canvases in drawing order: by sortingOrder, those of one order as they awoke.
    std::vector<Canvas*> CanvasesInDrawOrder();
    void OnFrameBegin(float unscaledDelta) override;
    // Every rectangle of every canvas follows its parent now.
    void FollowScreen();

  private:
    std::vector<Ref<Canvas>> canvases_;
    unsigned screenGeneration_ = 0;
};

// Its object's descendants are drawn and take hits only inside its rectangle (a scrolling
// list's viewport); the object itself is unaffected.
class RectMask : public Component {
  public:
    static constexpr const char* kTypeName = "RectMask";
};

// Visits `root` and the objects below it in drawing order: depth first, parents before their
// children, earlier siblings before later ones, so what comes later lies on top. An inactive
// object or one marked for destruction is passed over with everything below it, and so is what
// lies below an object for which `visit(transform)` returns false.
template <class Visit>
void VisitInDrawOrder(const Transform& root, Visit visit) {
    std::vector<const Transform*> stack{&root};
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        const GameObject& go = t->gameObject();
        if (!go.activeSelf() || go.IsMarkedForDestruction()) continue;
        if (!visit(*t)) continue;
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it)
            stack.push_back(*it);
    }
}

// The screen rectangle the masks above an object leave it: everything when none does.
// False when the masks leave nothing at all.
bool VisibleArea(const GameObject& go, Vector2& min, Vector2& max);

// A label is drawn whole or not at all: one whose rectangle a mask cuts (an entry scrolled half
// out of a list) is left out, so no half word shows at the mask's edge.
inline bool LabelCutByMask(Vector2 rectMin, Vector2 rectMax, Vector2 clipMin, Vector2 clipMax) {
    return rectMin.x < clipMin.x - 0.5f || rectMin.y < clipMin.y - 0.5f ||
           rectMax.x > clipMax.x + 0.5f || rectMax.y > clipMax.y + 0.5f;
}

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
    // Drawn around the glyphs, so the label reads over any background; none while its alpha
    // is 0. Its alpha follows the label's own (a fading label takes its outline along).
    Color outline{0, 0, 0, 0};
    Text() { raycastTarget = false; }
    // Joins the scene's RenderRegistry (world labels are drawn from there); leaves in OnDestroy.
    void Awake() override;
    void OnDestroy() override;
};

enum class ImageType { Simple, Filled };

class Image : public Graphic {
  public:
    static constexpr const char* kTypeName = "Image";
    std::string sprite;  // a sprite name from the content; empty draws a plain rectangle
    // When set, and the renderer keeps an icon atlas, the picture of this mesh is drawn instead
    // of the sprite (tinted by the colour), kept to its own proportions inside the rectangle.
    std::shared_ptr<const MeshIcon> icon;
    ImageType type = ImageType::Simple;
    float fillAmount = 1;  // 0..1, horizontal fill from the left for Filled images
};

class Button : public Component {
  public:
    static constexpr const char* kTypeName = "Button";
    Event onClick;
    // A press on a button that is shown but does not react now (not interactable, or its
    // component switched off): the game answers it with feedback instead of nothing.
    Event onRefused;
    bool interactable = true;
    // Clicked only when it would react: enabled, interactable and on an active object.
    bool CanClick() const { return interactable && isActiveAndEnabled(); }
    void Click() {
        if (CanClick())
            onClick.Invoke();
        else if (gameObject().activeInHierarchy())
            onRefused.Invoke();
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

// Whether a press inside the object's rectangle lands on it, by the rule above (its rectangle,
// activity and masks aside).
bool IsHitTarget(const GameObject& go);
// The topmost UI element under a screen point of the current scene, or nullptr.
GameObject* RaycastUI(Vector2 screenPoint);
bool IsPointOverUI(Vector2 screenPoint);
// Whether the mouse (kMousePointerId) or the touch with this finger id is over a UI element;
// false for a finger that is not down.
bool IsPointerOverUI(int pointerId = kMousePointerId);

}  // namespace gf
