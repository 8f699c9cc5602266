#include "assembly/OrientedLayout.h"

#include <vector>

#include "platform/ui.h"

namespace gf {

void OrientedLayout::Apply() {
    const int now = Screen::width() > Screen::height() ? 1 : 0;
    if (now == applied_) return;
    auto* rect = GetComponent<RectTransform>();
    if (!rect) return;
    applied_ = now;
    const RectLayout& l = now ? landscape : portrait;
    rect->Set(l.anchorMin, l.anchorMax, l.pivot, l.size, l.position);
    // The screen's own pass placed the widget's parts in its old rectangle (before this frame's
    // Update): they follow it into the new one now, parents before their children.
    std::vector<Transform*> parts(transform().children().rbegin(), transform().children().rend());
    while (!parts.empty()) {
        Transform* t = parts.back();
        parts.pop_back();
        if (auto* part = t->gameObject().GetComponent<RectTransform>()) part->FollowParent();
        parts.insert(parts.end(), t->children().rbegin(), t->children().rend());
    }
    const float fontSize = now ? landscapeFontSize : portraitFontSize;
    if (auto* text = GetComponent<Text>(); text && fontSize > 0) text->fontSize = fontSize;
}

}  // namespace gf
