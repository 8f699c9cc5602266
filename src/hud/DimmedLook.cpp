#include "hud/DimmedLook.h"

#include "grid/UnlockButton.h"

namespace gf {

void DimmedLook::Add(Graphic* graphic) {
    if (graphic) parts_.push_back({graphic, graphic->color});
}

Color DimmedLook::Dim(Color c) {
    // Towards a dark grey: the hue fades, the value drops, the contrast with the panel stays.
    const float grey = (c.r + c.g + c.b) / 3;
    auto mix = [grey](float v) { return (v * 0.35f + grey * 0.65f) * 0.6f; };
    return {mix(c.r), mix(c.g), mix(c.b), c.a};
}

void DimmedLook::Start() {
    if (Usable* source = usable.get())
        source->onUsableChanged.AddListener(life(), [this] { Show(); });
    Show();
}

void DimmedLook::Show() {
    const int now = usable && !usable->IsUsable() ? 1 : 0;
    if (now == shown_) return;
    shown_ = now;
    for (Part& part : parts_)
        if (Graphic* g = part.graphic.get()) g->color = now ? Dim(part.normal) : part.normal;
}

void UnlockWhenAffordable::Start() {
    if (Usable* source = usable.get())
        source->onUsableChanged.AddListener(life(), [this] { Show(); });
    Show();
}

void UnlockWhenAffordable::Show() {
    const int now = usable && usable->IsUsable() ? 1 : 0;
    if (now == shown_) return;
    shown_ = now;
    auto* unlock = GetComponent<UnlockButton>();
    if (!unlock) return;
    unlock->SetButton(now == 1);
    // The pressable look is the sprite in the button's own colour, not plain white.
    if (Image* image = unlock->buttonImage.get(); image && now == 1) image->color = enabledColor;
}

}  // namespace gf
