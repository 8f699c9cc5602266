// The scrolling strip of catalogue entries: the scrollbar's value places the strip, 1 showing
// the first entry at the left edge and 0 the last at the right edge. The catalogue controller
// scrolls to entry i of n by setting 1 - i/n, so a value stands for a place in the row of
// entries: the strip centres that place in the viewport as far as its ends allow, and an
// announced entry shows whole, never half under the tongs. A drag moves the strip with the
// finger. While more entries lie past an edge, that edge's hint (a fade and an arrow) shows.
#pragma once

#include <vector>

#include "platform/engine.h"

namespace gf {

class Graphic;
class RectTransform;
class Scrollbar;

class CatalogueList : public Component {
  public:
    static constexpr const char* kTypeName = "CatalogueList";

    Ref<RectTransform> viewport;
    Ref<RectTransform> content;
    Ref<Scrollbar> scrollbar;
    // The row of entries: the first one's left edge, the distance from one to the next, and
    // an entry's width, in the strip's pixels.
    float firstLeft = 0;
    float entryPitch = 100;
    float entryWidth = 100;
    int entryCount = 1;
    // Drawn while an entry lies (partly) past the viewport's left or right edge. They stay
    // active and only their drawing is switched, so a hint due in a frame shows in it.
    Ref<Graphic> moreBefore;
    Ref<Graphic> moreAfter;

    void Start() override;
    void LateUpdate() override;

    // How far the strip can move, in pixels (0 when every entry fits).
    float ScrollRange() const;
    // Moves the value just enough that the content span [left, right] shows whole, as a swipe
    // would.
    void ScrollToShow(float entryLeft, float entryRight);

    // The strip's offset (how far it is moved left) for a scrollbar value, and back.
    float OffsetFor(float value) const;
    float ValueFor(float offset) const;

  private:
    void Place();
    // Puts the shown entries side by side from the left, when which ones are shown changed
    // (each farm sells its own cuts), and sizes the strip to them.
    void LayOutShown();
    std::vector<const GameObject*> laidOut_;
    void FollowDrag();
    void ShowEdges(float offset);
    // What the strip was last placed from, and where it ended: placing again from the same
    // inputs would change nothing, so a frame that changed none of them skips it.
    struct Placed {
        std::uint64_t activity = 0;
        float value = 0;
        Vector2 contentSize{}, viewportSize{}, contentSizeDelta{};
        Vector3 contentPosition{};
        float firstLeft = 0, entryPitch = 0, entryWidth = 0;
        int entryCount = 0;
        bool operator==(const Placed& other) const = default;
    };
    Placed PlacedNow() const;
    Placed placed_{};
    bool placedKnown_ = false;

    bool dragging_ = false;
    float dragStartX_ = 0;
    float dragStartOffset_ = 0;
};

}  // namespace gf
