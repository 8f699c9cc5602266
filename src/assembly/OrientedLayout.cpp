#include "assembly/OrientedLayout.h"

#include <vector>

#include "platform/ui.h"

namespace gf {

bool OrientedLayout::ApplyFor(bool turned) {
    auto* rect = GetComponent<RectTransform>();
    if (!rect) return false;
    const RectLayout& l = turned ? landscape : portrait;
    rect->Set(l.anchorMin, l.anchorMax, l.pivot, l.size, l.position);
    // What hangs inside it follows its new rectangle now, not at the next change of screen.
    VisitInDrawOrder(transform(), [this](const Transform& node) {
        if (&node != &transform())
            if (auto* inner = node.gameObject().GetComponent<RectTransform>())
                inner->FollowParent();
        return true;
    });
    const float fontSize = turned ? landscapeFontSize : portraitFontSize;
    if (auto* text = GetComponent<Text>(); text && fontSize > 0) text->fontSize = fontSize;
    return true;
}

}  // namespace gf
