#include "assembly/OrientedLayout.h"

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
    // What hangs inside it follows its new rectangle now, not at the next change of screen.
    VisitInDrawOrder(transform(), [this](const Transform& node) {
        if (&node != &transform())
            if (auto* inner = node.gameObject().GetComponent<RectTransform>())
                inner->FollowParent();
        return true;
    });
    const float fontSize = now ? landscapeFontSize : portraitFontSize;
    if (auto* text = GetComponent<Text>(); text && fontSize > 0) text->fontSize = fontSize;
}

}  // namespace gf
