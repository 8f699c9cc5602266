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
    if (GameObject* p = piece.get(); p && p->activeSelf() != shown) p->SetActive(shown);
}

}  // namespace gf
