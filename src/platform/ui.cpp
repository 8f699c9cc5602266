#include "platform/ui.h"

#include <algorithm>

namespace gf {

namespace {
int g_width = 540;
int g_height = 960;
}  // namespace

int Screen::width() {
    return g_width;
}
int Screen::height() {
    return g_height;
}
void Screen::SetSize(int width, int height) {
    g_width = std::max(1, width);
    g_height = std::max(1, height);
}

void RectTransform::ParentRect(Vector2& size, Vector2& parentPivot) const {
    Transform* p = transform().parent();
    RectTransform* pr = p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
    if (pr) {
        size = pr->size();
        parentPivot = pr->pivot;
    } else {
        size = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
        parentPivot = {0, 0};
    }
}

Vector2 RectTransform::size() const {
    Vector2 ps, pp;
    ParentRect(ps, pp);
    return {ps.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
            ps.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

Vector2 RectTransform::anchoredPosition() const {
    Vector2 ps, pp;
    ParentRect(ps, pp);
    // Where the anchors put the pivot, measured from the parent's pivot.
    Vector2 ref{ps.x * (Lerp(anchorMin.x, anchorMax.x, pivot.x) - pp.x),
                ps.y * (Lerp(anchorMin.y, anchorMax.y, pivot.y) - pp.y)};
    Vector3 lp = transform().localPosition();
    return {lp.x - ref.x, lp.y - ref.y};
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    Vector2 ps, pp;
    ParentRect(ps, pp);
    Vector2 ref{ps.x * (Lerp(anchorMin.x, anchorMax.x, pivot.x) - pp.x),
                ps.y * (Lerp(anchorMin.y, anchorMax.y, pivot.y) - pp.y)};
    Vector3 lp = transform().localPosition();
    transform().SetLocalPosition({ref.x + p.x, ref.y + p.y, lp.z});
}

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
    SetAnchoredPosition(anchoredPos);
}

void Scrollbar::SetValue(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    if (v == value_) return;
    value_ = v;
    onValueChanged.Invoke(v);
}

}  // namespace gf
