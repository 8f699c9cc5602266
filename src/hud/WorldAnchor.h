// Keeps a screen-space widget over a point of the field (a plot's price and buy button), so
// it stays on its plot while the camera blends.
#pragma once

#include "platform/camera.h"
#include "platform/engine.h"

namespace gf {

class RectTransform;

class WorldAnchor : public Component {
  public:
    static constexpr const char* kTypeName = "WorldAnchor";

    Vector3 worldPoint{};
    Vector2 screenOffset{};
    // When above 0: the widget shrinks (down to minScale) so that its first child is no wider
    // on the screen than this many world units at the point, so a price tag stays on its
    // plot when the field is framed small (a phone turned sideways).
    float worldWidth = 0;
    float minScale = 0.6f;

    void Start() override { Follow(); }
    void LateUpdate() override { Follow(); }

  private:
    void Follow();
    // What the widget was last placed from, and where it was put: it is placed again only when
    // one of them changed (the camera blends, the screen turns, a tag's width changes).
    struct Placed {
        std::uint64_t view;  // the camera's view stamp
        Vector3 worldPoint;
        Vector2 screenOffset, parentSize, parentPivot;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta;
        float worldWidth, minScale, childWidth;
        Vector3 localPosition, localScale;
        bool operator==(const Placed& other) const;
    };
    Placed Inputs(const Camera& camera, const RectTransform& rect) const;
    // The RectTransforms it reads, found once for each object they sit on.
    struct KeptRect {
        const Transform* on = nullptr;
        Ref<RectTransform> rect;
        RectTransform* Of(const Transform* t);
    };
    mutable KeptRect own_, parent_, child_;
    Ref<Camera> placedFor_;
    Placed placed_{};
};

}  // namespace gf
