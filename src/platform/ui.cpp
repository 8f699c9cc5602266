/*
 * Lays out UI rectangles against their parents or the screen, and finds which object lies under a
 * point. The screen size lives in file-wide variables with a generation counter; CanvasSystem
 * compares that counter at the start of a frame and, after a change, walks its canvases so that
 * rectangles keep their offset from their anchors. Sizes and anchored positions are computed on
 * demand from the parent chain, while the stored position is the transform's local one. Hit
 * testing walks the same trees in drawing order and keeps the last hit.
 */
#include "platform/ui.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/input.h"
#include "platform/render.h"

namespace gf {

namespace {
// Layout works in units and the window in pixels. SetSize makes the two equal, SetPixelSize
// derives units from pixels, and both clamp to at least 1, so pixelsPerUnit never divides by zero.
int g_width = Screen::kReferenceWidth;
int g_height = Screen::kReferenceHeight;
int g_pixelWidth = Screen::kReferenceWidth;
int g_pixelHeight = Screen::kReferenceHeight;
unsigned g_generation = 0;
}  // namespace

int Screen::width() {
    return g_width;
}
int Screen::height() {
    return g_height;
}
void Screen::SetSize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    // The pixel size is compared too: after SetPixelSize the units may already match while the
    // pixels differ. An unchanged size must not raise the generation, or every canvas would be
    // laid out again.
    if (width == g_width && height == g_height && g_pixelWidth == width && g_pixelHeight == height)
        return;
    g_width = g_pixelWidth = width;
    g_height = g_pixelHeight = height;
    ++g_generation;
}
void Screen::SetPixelSize(int pixelWidth, int pixelHeight) {
    pixelWidth = std::max(1, pixelWidth);
    pixelHeight = std::max(1, pixelHeight);
    const double perUnit = PixelsPerUnitFor(pixelWidth, pixelHeight);
    const int width = std::max(1, static_cast<int>(std::lround(pixelWidth / perUnit)));
    const int height = std::max(1, static_cast<int>(std::lround(pixelHeight / perUnit)));
    if (width == g_width && height == g_height && pixelWidth == g_pixelWidth &&
        pixelHeight == g_pixelHeight)
        return;
    g_width = width;
    g_height = height;
    g_pixelWidth = pixelWidth;
    g_pixelHeight = pixelHeight;
    ++g_generation;
}
// The smaller ratio wins, so the screen spans at least the reference size both ways. With a
// reference of 1000 by 2000, a 500 by 1500 screen gives min(0.5, 0.75) = 0.5 pixels per unit,
// hence 1000 by 3000 units. A screen wider than high swaps the reference sides; a square one does
// not.
double Screen::PixelsPerUnitFor(int pixelWidth, int pixelHeight) {
    const bool landscape = pixelWidth > pixelHeight;
    const double w = landscape ? kReferenceHeight : kReferenceWidth;
    const double h = landscape ? kReferenceWidth : kReferenceHeight;
    return std::min(std::max(1, pixelWidth) / w, std::max(1, pixelHeight) / h);
}
int Screen::pixelWidth() {
    return g_pixelWidth;
}
int Screen::pixelHeight() {
    return g_pixelHeight;
}
float Screen::pixelsPerUnit() {
    // Uses the rounded height in units, so it can differ slightly from PixelsPerUnitFor.
    return static_cast<float>(g_pixelHeight) / static_cast<float>(g_height);
}
unsigned Screen::generation() {
    return g_generation;
}

RectTransform* RectTransform::ParentRectTransform() const {
    const Transform* p = transform().parent();
    if (!p) return nullptr;
    GameObject& parent = p->gameObject();
    // Layout asks for the parent rectangle constantly, so the last answer is kept, a missing
    // rectangle included. It counts only for the same parent object; after reparenting the search
    // below runs again.
    if (parentSeen_.get() == &parent) {
        if (RectTransform* kept = parentRect_.get()) return kept;
        // A parent that had none still has none while no component joined it.
        if (!parentRect_.life() && parent.components().size() == parentComponents_) return nullptr;
    }
    RectTransform* found = parent.GetComponent<RectTransform>();
    parentSeen_ = Ref<GameObject>(&parent);
    // The count is what shows later that a component has joined a parent found without a
    // rectangle.
    parentComponents_ = parent.components().size();
    parentRect_ = Ref<RectTransform>(found);
    return found;
}

void RectTransform::ParentRect(Vector2& size, Vector2& parentPivot) const {
    RectTransform* pr = ParentRectTransform();
    if (pr) {
        size = pr->size();
        parentPivot = pr->pivot;
    } else {
        // Without a parent rectangle the screen stands in, with its pivot at (0, 0), so positions
        // count from the screen's minimum corner.
        size = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
        parentPivot = {0, 0};
    }
}

// Climbs the parent chain on every call, as ParentRect asks the parent for its own size. In a
// parent 400 wide, anchors 0.25 to 0.75 and a sizeDelta of -20 give 200 - 20 = 180; with both
// anchors equal the size is sizeDelta alone.
Vector2 RectTransform::size() const {
    Vector2 ps, pp;
    ParentRect(ps, pp);
    return {ps.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
            ps.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

// Where the anchors put the pivot, measured from the parent's pivot.
Vector2 RectTransform::AnchorReference(Vector2 ps, Vector2 pp) const {
    // In a parent 400 wide with pivot 0.5, anchors 0 to 1 and an own pivot of 0.25 give 400 *
    // (0.25 - 0.5) = -100.
    return {ps.x * (Lerp(anchorMin.x, anchorMax.x, pivot.x) - pp.x),
            ps.y * (Lerp(anchorMin.y, anchorMax.y, pivot.y) - pp.y)};
}

Vector2 RectTransform::anchoredPosition() const {
    Vector2 ps, pp;
    ParentRect(ps, pp);
    Vector2 ref = AnchorReference(ps, pp);
    Vector3 lp = transform().localPosition();
    return {lp.x - ref.x, lp.y - ref.y};
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    Vector2 ps, pp;
    ParentRect(ps, pp);
    Vector2 ref = AnchorReference(ps, pp);
    Vector3 lp = transform().localPosition();
    transform().SetLocalPosition({ref.x + p.x, ref.y + p.y, lp.z});
    // Remembers the parent size and pivot this position was computed for. FollowParent needs them
    // to recover the offset after the parent has changed.
    placedInSize_ = ps;
    placedInPivot_ = pp;
}

void RectTransform::FollowParent() {
    Vector2 ps, pp;
    ParentRect(ps, pp);
    if (placedInSize_.x < 0) {
        // Never placed through its anchors: where it stands now is where it belongs.
        placedInSize_ = ps;
        placedInPivot_ = pp;
        return;
    }
    if (ps.x == placedInSize_.x && ps.y == placedInSize_.y && pp.x == placedInPivot_.x &&
        pp.y == placedInPivot_.y)
        return;
    // The offset must be measured against the old parent, since anchoredPosition() would use the
    // new size. Anchored at 1 in a parent of pivot 0 that grew from 400 to 600, a rectangle at x
    // 380 has offset -20 and moves to 580.
    Vector2 before = AnchorReference(placedInSize_, placedInPivot_);
    Vector3 lp = transform().localPosition();
    SetAnchoredPosition({lp.x - before.x, lp.y - before.y});
}

// A negative scale swaps the corners: width 100, pivot 0.5 and scale -1 at x 0 give min 50 and max
// -50. Callers that need ordered edges must sort them, as Contains and VisibleArea do.
void RectTransform::GetWorldRect(Vector2& min, Vector2& max) const {
    Vector2 s = size();
    Vector3 scale = transform().lossyScale();
    Vector3 at = transform().position();
    min = {at.x - pivot.x * s.x * scale.x, at.y - pivot.y * s.y * scale.y};
    max = {min.x + s.x * scale.x, min.y + s.y * scale.y};
}

bool RectTransform::Contains(Vector2 p) const {
    Vector2 lo, hi;
    GetWorldRect(lo, hi);
    return p.x >= std::min(lo.x, hi.x) && p.x <= std::max(lo.x, hi.x) &&
           p.y >= std::min(lo.y, hi.y) && p.y <= std::max(lo.y, hi.y);
}

void RectTransform::Set(Vector2 anchorMinValue, Vector2 anchorMaxValue, Vector2 pivotValue,
                        Vector2 sizeValue, Vector2 anchoredPos) {
    anchorMin = anchorMinValue;
    anchorMax = anchorMaxValue;
    pivot = pivotValue;
    sizeDelta = sizeValue;
    // Comes last because it reads the anchors and pivot set above; placed earlier, it would use
    // the old ones.
    SetAnchoredPosition(anchoredPos);
}

void Text::Awake() {
    RenderRegistry::Of(scene()).Add(this);
}

void Text::OnDestroy() {
    if (auto* registry = scene().FindSystem<RenderRegistry>()) registry->Remove(this);
}

// A canvas is not taken off the list when it dies; Canvases() drops dead entries whenever it is
// called.
void Canvas::Awake() {
    scene().System<CanvasSystem>().Add(this);
}

CanvasSystem::CanvasSystem(Scene& /*scene*/) : screenGeneration_(Screen::generation()) {}

// Several resizes between two frames cost one pass, since only the latest generation matters.
void CanvasSystem::OnFrameBegin(float /*unscaledDelta*/) {
    if (screenGeneration_ == Screen::generation()) return;
    screenGeneration_ = Screen::generation();
    FollowScreen();
}

void CanvasSystem::FollowScreen() {
    for (Canvas* canvas : Canvases()) {
        // Walks the whole subtree, inactive objects included, so they are in place when shown. A
        // canvas nested in another is reached twice, but the second FollowParent finds nothing
        // changed and returns.
        std::vector<Transform*> stack{&canvas->transform()};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            if (auto* rect = t->gameObject().GetComponent<RectTransform>()) rect->FollowParent();
            for (Transform* child : t->children()) stack.push_back(child);
        }
    }
}

// Gives a separate list in the order the canvases were added. Its bare pointers hold only while
// the canvases live, so take it afresh instead of keeping it.
std::vector<Canvas*> CanvasSystem::Canvases() {
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    std::vector<Canvas*> out;
    out.reserve(canvases_.size());
    for (auto& c : canvases_) out.push_back(c.get());
    return out;
}

std::vector<Canvas*> CanvasSystem::CanvasesInDrawOrder() {
    std::vector<Canvas*> out = Canvases();
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void Scrollbar::SetValue(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    // Compared after clamping, so setting 1.5 on a bar already at 1 raises no event. A listener
    // that sets the same value again ends here instead of looping.
    if (v == value_) return;
    value_ = v;
    onValueChanged.Invoke(v);
}

}  // namespace gf

// --- Hit testing ------------------------------------------------------------------------------

namespace gf {

bool IsHitTarget(const GameObject& go) {
    bool hasGraphic = false;
    for (const auto& c : go.components()) {
        auto* g = dynamic_cast<const Graphic*>(c.get());
        if (!g) continue;
        hasGraphic = true;
        if (g->raycastTarget && g->enabled()) return true;
    }
    // A button counts by itself only on an object with no graphic. If there are graphics and none
    // takes hits, the object is passed over even with an enabled button.
    if (hasGraphic) return false;
    const Button* button = go.GetComponent<Button>();
    return button && button->enabled();
}

namespace {

bool TakesHits(const GameObject& go, Vector2 point) {
    if (go.IsMarkedForDestruction()) return false;
    const RectTransform* rect = go.GetComponent<RectTransform>();
    return rect && rect->Contains(point) && IsHitTarget(go);
}

// Depth first in drawing order, so the last hit found is the one on top. A mask the point lies
// outside of hides the whole subtree below it.
void TopmostIn(const Transform& t, Vector2 point, GameObject*& top) {
    GameObject& go = t.gameObject();
    // An inactive object hides its whole subtree. A missed one does not: children may reach
    // outside their parent, so they are tested regardless unless a mask cuts them off.
    if (!go.activeSelf()) return;
    if (TakesHits(go, point)) top = &go;
    const RectMask* mask = go.GetComponent<RectMask>();
    if (mask && mask->enabled()) {
        const RectTransform* rect = go.GetComponent<RectTransform>();
        if (rect && !rect->Contains(point)) return;
    }
    for (const Transform* child : t.children()) TopmostIn(*child, point, top);
}

}  // namespace

// Intersects the enabled masks above the object; its own mask and rectangle play no part. Masks
// spanning 0 to 100 and 80 to 200 leave 80 to 100. Spans 0 to 50 and 80 to 120 leave min 80 and
// max 50, so the result is false, as it is when they merely touch. With no mask the huge starting
// area remains.
bool VisibleArea(const GameObject& go, Vector2& min, Vector2& max) {
    constexpr float kEverywhere = 1e30f;
    min = {-kEverywhere, -kEverywhere};
    max = {kEverywhere, kEverywhere};
    for (const Transform* t = go.transform().parent(); t; t = t->parent()) {
        const GameObject& above = t->gameObject();
        const RectMask* mask = above.GetComponent<RectMask>();
        const RectTransform* rect = above.GetComponent<RectTransform>();
        if (!mask || !mask->enabled() || !rect) continue;
        Vector2 a, b;
        rect->GetWorldRect(a, b);
        const Vector2 lo{std::min(a.x, b.x), std::min(a.y, b.y)};
        const Vector2 hi{std::max(a.x, b.x), std::max(a.y, b.y)};
        min = {std::max(min.x, lo.x), std::max(min.y, lo.y)};
        max = {std::min(max.x, hi.x), std::min(max.y, hi.y)};
    }
    return min.x < max.x && min.y < max.y;
}

GameObject* RaycastUI(Vector2 screenPoint) {
    Scene* scene = Scene::Current();
    CanvasSystem* canvases = scene ? scene->FindSystem<CanvasSystem>() : nullptr;
    if (!canvases) return nullptr;
    std::vector<Canvas*> roots;
    for (Canvas* c : canvases->Canvases()) {
        if (!c->isActiveAndEnabled() || c->gameObject().IsMarkedForDestruction()) continue;
        Transform* parent = c->transform().parent();
        // A canvas inside another is drawn as part of it.
        if (parent && parent->gameObject().GetComponentInParent<Canvas>()) continue;
        roots.push_back(c);
    }
    // Ascending order makes the highest canvas the last one walked, and a later hit replaces an
    // earlier one. Equal orders keep the order in which they were added.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    GameObject* top = nullptr;
    for (const Canvas* c : roots) TopmostIn(c->transform(), screenPoint, top);
    return top;
}

bool IsPointOverUI(Vector2 screenPoint) {
    return RaycastUI(screenPoint) != nullptr;
}

// The mouse is tested wherever it is, but a finger only while it is in the current touch list; an
// unknown id gives false.
bool IsPointerOverUI(int pointerId) {
    if (pointerId == kMousePointerId) {
        Vector3 m = Input::mousePosition();
        return IsPointOverUI({m.x, m.y});
    }
    for (const Touch& t : Input::touches())
        if (t.fingerId == pointerId) return IsPointOverUI(t.position);
    return false;
}

}  // namespace gf
