/*
 * Compares the yard's count with atCount at the start and on every yard change, and makes, shows
 * or hides the piece to match.
 */
#include "upgrades/DecorationShown.h"

#include "upgrades/Yard.h"

namespace gf {

void DecorationShown::Start() {
    if (Yard* y = yard.get()) y->onChanged.AddListener(life(), [this] { Refresh(); });
    Refresh();
}

void DecorationShown::Refresh() {
    const Yard* y = yard.get();
    const bool shown = y && y->Count(index) >= atCount;
    // Made at most once while made_ holds it; later changes only switch it on or off.
    if (shown && !made_ && piece) made_ = scene().Instantiate(*piece, &transform());
    if (GameObject* p = made_.get(); p && p->activeSelf() != shown) p->SetActive(shown);
}

GameObject* DecorationShown::Shown() const {
    GameObject* p = made_.get();
    return p && p->activeInHierarchy() ? p : nullptr;
}

}  // namespace gf
