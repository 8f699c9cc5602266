/*
 * Turns the scrollbar's value into the strip's position and turns drags back into values. The
 * value is the one source of position: FollowDrag and ScrollToShow write it, and Place reads it to
 * move the strip and switch the edge hints. Each LateUpdate handles the drag first, so a moved
 * finger shows in the same frame, and then places the strip only if one of its inputs changed.
 */
#include "hud/CatalogueList.h"

#include <algorithm>
#include <utility>

#include "platform/input.h"
#include "platform/ui.h"

namespace gf {

void CatalogueList::Start() {
    Place();
}

void CatalogueList::LateUpdate() {
    FollowDrag();
    if (!content || !scrollbar) return;
    if (placedKnown_ && PlacedNow() == placed_) return;
    Place();
    // Taken after Place, which itself changes the strip's size and position. A snapshot from
    // before would differ in the next frame and cause a needless second placement.
    placed_ = PlacedNow();
    placedKnown_ = true;
}

CatalogueList::Placed CatalogueList::PlacedNow() const {
    Placed p;
    p.activity = scene().activityGeneration();
    p.value = scrollbar ? scrollbar->value() : 0;
    if (content) {
        p.contentSize = content->size();
        p.contentSizeDelta = content->sizeDelta;
        p.contentPosition = content->transform().localPosition();
    }
    if (viewport) p.viewportSize = viewport->size();
    p.firstLeft = firstLeft;
    p.entryPitch = entryPitch;
    p.entryWidth = entryWidth;
    p.entryCount = entryCount;
    return p;
}

float CatalogueList::ScrollRange() const {
    if (!viewport || !content) return 0;
    return std::max(0.0f, content->size().x - viewport->size().x);
}

float CatalogueList::OffsetFor(float value) const {
    const float range = ScrollRange();
    if (range <= 0 || !viewport) return 0;
    const float place = (1 - std::clamp(value, 0.0f, 1.0f)) * static_cast<float>(entryCount);
    const float centre = firstLeft + place * entryPitch + entryWidth * 0.5f;
    return std::clamp(centre - viewport->size().x * 0.5f, 0.0f, range);
}

// Reverses OffsetFor: offset 100 in that example gives centre 250, place 2 and value 0.6. At the
// ends several values share one offset, so offset 0 comes back as 0.8, not 1, yet places the strip
// the same.
float CatalogueList::ValueFor(float offset) const {
    if (!viewport || entryPitch <= 0 || entryCount <= 0) return 1;
    const float centre = std::clamp(offset, 0.0f, ScrollRange()) + viewport->size().x * 0.5f;
    const float place = (centre - firstLeft - entryWidth * 0.5f) / entryPitch;
    return std::clamp(1 - place / static_cast<float>(entryCount), 0.0f, 1.0f);
}

void CatalogueList::LayOutShown() {
    if (!content) return;
    std::vector<const GameObject*> shown;
    for (const Transform* child : content->transform().children())
        if (child->gameObject().activeSelf() && child->gameObject().GetComponent<RectTransform>())
            shown.push_back(&child->gameObject());
    // The remembered pointers are only compared, never followed, so entries that are gone do no
    // harm here.
    if (shown == laidOut_) return;
    laidOut_ = shown;
    for (std::size_t k = 0; k < shown.size(); ++k) {
        auto* rect = shown[k]->GetComponent<RectTransform>();
        rect->SetAnchoredPosition(
            {firstLeft + static_cast<float>(k) * entryPitch, rect->anchoredPosition().y});
    }
    entryCount = std::max<int>(1, static_cast<int>(shown.size()));
    content->sizeDelta.x = firstLeft + static_cast<float>(shown.size()) * entryPitch;
}

void CatalogueList::Place() {
    if (!content || !scrollbar) return;
    LayOutShown();
    const float offset = OffsetFor(scrollbar->value());
    content->SetAnchoredPosition({-offset, content->anchoredPosition().y});
    ShowEdges(offset);
}

void CatalogueList::ShowEdges(float offset) {
    if (!viewport || !content) return;
    // The first entry's left edge and the last one's right edge (the strip ends a gap after
    // it), against the viewport; half a pixel of slack for a strip dragged to its end.
    const float lastRight = content->size().x - (entryPitch - entryWidth);
    // With firstLeft 10, an offset of 10.5 shows no hint and 11 does.
    const bool before = offset > firstLeft + 0.5f;
    const bool after = lastRight > offset + viewport->size().x + 0.5f;
    for (auto [edge, shown] : {std::pair{moreBefore.get(), before}, {moreAfter.get(), after}})
        if (edge && edge->enabled() != shown) edge->SetEnabled(shown);
}

void CatalogueList::ScrollToShow(float entryLeft, float entryRight) {
    float range = ScrollRange();
    if (!scrollbar || !viewport || range <= 0) return;
    float offset = OffsetFor(scrollbar->value());
    float width = viewport->size().x;
    if (entryLeft < offset) offset = entryLeft;
    // Tested second, so for an entry wider than the viewport the right edge wins. With offset 100
    // and width 300, an entry from 400 to 500 moves the offset to 200.
    if (entryRight > offset + width) offset = entryRight - width;
    scrollbar->SetValue(ValueFor(offset));
    Place();
}

// A finger that goes down on the strip and moves sideways scrolls it; a tap still clicks the
// entry under it, and a press that moves further than a tap's few pixels clicks nothing.
void CatalogueList::FollowDrag() {
    if (!viewport || !scrollbar) return;
    Vector3 mouse = Input::mousePosition();
    Vector2 point{mouse.x, mouse.y};
    if (Input::touchCount() > 0) point = Input::GetTouch(0).position;
    bool down = Input::GetMouseButtonDown(0) ||
                (Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began);
    bool held = Input::GetMouseButton(0) || Input::touchCount() > 0;
    // Only a press inside the viewport starts a drag, but the drag goes on when the finger leaves
    // it.
    if (down && viewport->Contains(point)) {
        dragging_ = true;
        dragStartX_ = point.x;
        dragStartOffset_ = OffsetFor(scrollbar->value());
    }
    if (!held) dragging_ = false;
    float range = ScrollRange();
    if (!dragging_ || range <= 0) return;
    float moved = point.x - dragStartX_;
    // Measured from where the press began, not from the last frame, so rounding and clamping never
    // add up. A finger 40 pixels to the left of its start turns offset 100 into 140.
    scrollbar->SetValue(ValueFor(dragStartOffset_ - moved));
}

}  // namespace gf
