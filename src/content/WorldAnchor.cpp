#include "content/WorldAnchor.h"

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
}

}  // namespace gf
