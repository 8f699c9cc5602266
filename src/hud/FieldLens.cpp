#include "hud/FieldLens.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/ui.h"

namespace gf {

void FieldLens::LateUpdate() {
    Vector2 lo, hi;
    if (frame) frame->GetWorldRect(lo, hi);
    if (screenGeneration_ == Screen::generation() && lo.x == framedMin_.x && lo.y == framedMin_.y &&
        hi.x == framedMax_.x && hi.y == framedMax_.y)
        return;
    Frame();
}

void FieldLens::SetField(Vector3 min, Vector3 max, Vector3 position, Vector3 angles) {
    boundsMin = min;
    boundsMax = max;
    viewPosition = position;
    viewAngles = angles;
    Frame();
}

void FieldLens::Frame() {
    auto* camera = GetComponent<Camera>();
    if (!camera || !frame) return;
    screenGeneration_ = Screen::generation();
    frame->GetWorldRect(framedMin_, framedMax_);
    const Vector2 fMin = framedMin_, fMax = framedMax_;
    if (fMax.x - fMin.x < 1 || fMax.y - fMin.y < 1) return;

    camera->lensZoom = 1;
    camera->lensShift = {0, 0};
    // Seen from the overview, wherever the camera is in its blend at the moment.
    Transform& pose = camera->transform();
    const Vector3 position = pose.localPosition();
    const Quaternion rotation = pose.localRotation();
    pose.SetPosition(viewPosition);
    pose.SetEulerAngles(viewAngles);
    Vector2 bMin{1e30f, 1e30f}, bMax{-1e30f, -1e30f};
    bool inFront = true;
    for (int corner = 0; corner < 8; ++corner) {
        Vector3 p{corner & 1 ? boundsMax.x : boundsMin.x, corner & 2 ? boundsMax.y : boundsMin.y,
                  corner & 4 ? boundsMax.z : boundsMin.z};
        Vector3 s = camera->WorldToScreenPoint(p);
        inFront = inFront && s.z > 0;
        bMin = {std::min(bMin.x, s.x), std::min(bMin.y, s.y)};
        bMax = {std::max(bMax.x, s.x), std::max(bMax.y, s.y)};
    }
    pose.SetLocalPosition(position);
    pose.SetLocalRotation(rotation);
    if (!inFront) return;  // the field is not in front of the overview: no framing
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const float zoom = std::min((fMax.x - fMin.x) / std::max(1.0f, bMax.x - bMin.x),
                                (fMax.y - fMin.y) / std::max(1.0f, bMax.y - bMin.y));
    const Vector2 centre{w * 0.5f, h * 0.5f};
    const Vector2 boxCentre{(bMin.x + bMax.x) * 0.5f, (bMin.y + bMax.y) * 0.5f};
    const Vector2 frameCentre{(fMin.x + fMax.x) * 0.5f, (fMin.y + fMax.y) * 0.5f};
    camera->lensZoom = zoom;
    camera->lensShift = {(frameCentre.x - centre.x - (boxCentre.x - centre.x) * zoom) / w,
                         (frameCentre.y - centre.y - (boxCentre.y - centre.y) * zoom) / h};
}

}  // namespace gf
