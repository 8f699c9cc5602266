#include "hud/WorldAnchor.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/ui.h"

namespace gf {

void WorldAnchor::Follow() {
    Camera* camera = Camera::main();
    auto* rect = GetComponent<RectTransform>();
    if (!camera || !rect) return;
    Vector3 p = camera->WorldToScreenPoint(worldPoint);
    // The rectangle sits on the canvas root, anchored at the bottom-left corner.
    rect->SetAnchoredPosition({p.x + screenOffset.x, p.y + screenOffset.y});
    if (worldWidth <= 0 || transform().children().empty()) return;
    auto* child = transform().children().front()->gameObject().GetComponent<RectTransform>();
    if (!child || child->size().x <= 0) return;
    const Vector3 half{worldWidth * 0.5f, 0, 0};
    const float onScreen = std::fabs(camera->WorldToScreenPoint(worldPoint + half).x -
                                     camera->WorldToScreenPoint(worldPoint - half).x);
    const float scale = std::clamp(onScreen / child->size().x, minScale, 1.0f);
    transform().SetLocalScale({scale, scale, 1});
}

}  // namespace gf
