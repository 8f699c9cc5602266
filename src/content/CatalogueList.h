// The scrolling strip of catalogue entries: the scrollbar's value places the strip, 1 showing
// the first entry at the left edge and 0 the last at the right edge, the way the catalogue
// controller scrolls to an entry it announces. A drag along the strip moves the value.
#pragma once

#include "platform/engine.h"

namespace gf {

class RectTransform;
class Scrollbar;

class CatalogueList : public Component {
  public:
    static constexpr const char* kTypeName = "CatalogueList";

    Ref<RectTransform> viewport;
    Ref<RectTransform> content;
    Ref<Scrollbar> scrollbar;

    void Start() override;
    void LateUpdate() override;

    // How far the strip can move, in pixels (0 when every entry fits).
    float ScrollRange() const;
    // Moves the value just enough that the content span [left, right] shows whole, as a swipe
    // would.
    void ScrollToShow(float entryLeft, float entryRight);

  private:
    void Place();
    void FollowDrag();

    bool dragging_ = false;
    float dragStartX_ = 0;
    float dragStartValue_ = 0;
};

}  // namespace gf
