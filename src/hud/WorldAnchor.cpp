/*
 * Projects a world point to the screen, moves the widget there and, if asked, shrinks it to fit a
 * width in the world. Follow gathers what the placement depends on, together with the widget's
 * current pose, and stops early if that equals the record of the last placement. As the pose is in
 * the record, a move or rescale from outside also makes it place again.
 */
#include "hud/WorldAnchor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/camera.h"
#include "platform/ui.h"

namespace gf {

bool WorldAnchor::Placed::operator==(const Placed& other) const {
    // Bytes are stricter than values for zeros (0 and -0 differ, which costs one more placement),
    // while a NaN with the same bits counts as equal and does not force a placement every frame.
    return std::memcmp(this, &other, sizeof(Placed)) == 0;
}

RectTransform* WorldAnchor::KeptRect::Of(const Transform* t) {
    if (!t) return nullptr;
    // The kept rectangle serves only while the object is the same and the reference still
    // resolves; a failed search is tried again on the next call.
    if (t == on)
        if (RectTransform* kept = rect.get()) return kept;
    RectTransform* found = t->gameObject().GetComponent<RectTransform>();
    on = t;
    rect = Ref<RectTransform>(found);
    return found;
}

WorldAnchor::Placed WorldAnchor::Inputs(const Camera& camera, const RectTransform& rect) const {
    // No padding: the bytes compared are all values.
    static_assert(sizeof(Placed) == sizeof(std::uint64_t) + 3 * sizeof(Vector3) +
                                        7 * sizeof(Vector2) + 3 * sizeof(float));
    // Zeroed first: parentPivot and childWidth are set only in some cases but are always compared.
    Placed p{};
    p.view = camera.viewStamp();
    p.worldPoint = worldPoint;
    p.screenOffset = screenOffset;
    const RectTransform* parentRect = parent_.Of(transform().parent());
    p.parentSize = parentRect ? parentRect->size()
                              : Vector2{static_cast<float>(Screen::width()),
                                        static_cast<float>(Screen::height())};
    if (parentRect) p.parentPivot = parentRect->pivot;
    p.anchorMin = rect.anchorMin;
    p.anchorMax = rect.anchorMax;
    p.pivot = rect.pivot;
    p.sizeDelta = rect.sizeDelta;
    p.worldWidth = worldWidth;
    p.minScale = minScale;
    if (!transform().children().empty())
        if (auto* child = child_.Of(transform().children().front())) p.childWidth = child->size().x;
    p.localPosition = rect.transform().localPosition();
    p.localScale = rect.transform().localScale();
    return p;
}

void WorldAnchor::Follow() {
    Camera* camera = Camera::main();
    auto* rect = own_.Of(&transform());
    if (!camera || !rect) return;
    const Placed before = Inputs(*camera, *rect);
    if (placedFor_.get() == camera && before == placed_) return;
    // Whatever it does below, it is remembered as placed from these inputs with the pose it
    // ends with.
    struct Remember {
        WorldAnchor& self;
        Camera& camera;
        RectTransform& rect;
        // Runs on the early returns below too. It gathers the inputs afresh because `before` holds
        // the old pose, which would not match on the next frame.
        ~Remember() {
            self.placedFor_ = Ref<Camera>(&camera);
            self.placed_ = self.Inputs(camera, rect);
        }
    } remember{*this, *camera, *rect};
    Vector3 p = camera->WorldToScreenPoint(worldPoint);
    // The rectangle sits on the canvas root, anchored at the bottom-left corner.
    rect->SetAnchoredPosition({p.x + screenOffset.x, p.y + screenOffset.y});
    if (worldWidth <= 0 || transform().children().empty()) return;
    auto* child = child_.Of(transform().children().front());
    if (!child || child->size().x <= 0) return;
    const Vector3 half{worldWidth * 0.5f, 0, 0};
    const float onScreen = std::fabs(camera->WorldToScreenPoint(worldPoint + half).x -
                                     camera->WorldToScreenPoint(worldPoint - half).x);
    // With 90 pixels on screen and a child 120 wide the scale is 0.75; 60 pixels would give 0.5,
    // which the default minScale raises to 0.6. The upper bound of 1 means the widget is never
    // enlarged.
    const float scale = std::clamp(onScreen / child->size().x, minScale, 1.0f);
    transform().SetLocalScale({scale, scale, 1});
}

}  // namespace gf
