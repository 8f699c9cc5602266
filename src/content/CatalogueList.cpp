/*
 * Keeps a strip of entries in step with a scrollbar. The scrollbar's value is the one record of
 * how far the strip is scrolled: drags and ScrollToShow change the value, and Place turns it into
 * a position. LateUpdate follows the drag before placing, so the strip moves in the same frame as
 * the finger.
 */
#include "content/CatalogueList.h"

#include <algorithm>

#include "platform/input.h"
#include "platform/ui.h"

namespace gf {

void CatalogueList::Start() {
    Place();
}

void CatalogueList::LateUpdate() {
    FollowDrag();
    Place();
}

float CatalogueList::ScrollRange() const {
    if (!viewport || !content) return 0;
    return std::max(0.0f, content->size().x - viewport->size().x);
}

// With content 1000 wide in a viewport of 400 the range is 600, so a value of 0.5 puts the strip
// at x = -300.
void CatalogueList::Place() {
    if (!content || !scrollbar) return;
    float value = std::clamp(scrollbar->value(), 0.0f, 1.0f);
    content->SetAnchoredPosition({-(1 - value) * ScrollRange(), content->anchoredPosition().y});
}

void CatalogueList::ScrollToShow(float entryLeft, float entryRight) {
    float range = ScrollRange();
    if (!scrollbar || !viewport || range <= 0) return;
    float offset = (1 - scrollbar->value()) * range;
    float width = viewport->size().x;
    if (entryLeft < offset) offset = entryLeft;
    // Tested last, so an entry wider than the viewport ends up with its right edge in view.
    if (entryRight > offset + width) offset = entryRight - width;
    scrollbar->SetValue(1 - std::clamp(offset, 0.0f, range) / range);
    Place();
}

// A finger that goes down on the strip and moves sideways scrolls it; a tap still clicks the
// entry under it, since the buttons only see where it went down and came up.
void CatalogueList::FollowDrag() {
    if (!viewport || !scrollbar) return;
    Vector3 mouse = Input::mousePosition();
    Vector2 point{mouse.x, mouse.y};
    if (Input::touchCount() > 0) point = Input::GetTouch(0).position;
    bool down = Input::GetMouseButtonDown(0) ||
                (Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began);
    bool held = Input::GetMouseButton(0) || Input::touchCount() > 0;
    if (down && viewport->Contains(point)) {
        dragging_ = true;
        dragStartX_ = point.x;
        dragStartValue_ = scrollbar->value();
    }
    if (!held) dragging_ = false;
    float range = ScrollRange();
    if (!dragging_ || range <= 0) return;
    float moved = point.x - dragStartX_;
    // Measured from where the drag began, so frames add no drift: over a range of 600, moving 60
    // right adds 0.1.
    scrollbar->SetValue(std::clamp(dragStartValue_ + moved / range, 0.0f, 1.0f));
}

}  // namespace gf
