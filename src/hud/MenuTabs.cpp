/*
 * Start wires each tab button to Show and paints the tabs at once, but leaves hiding the pages to
 * a coroutine that runs at the end of the frame.
 */
#include "hud/MenuTabs.h"

namespace gf {

void MenuTabs::Start() {
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (Button* button = tabs[i].button.get())
            button->onClick.AddListener(life(), [this, i] { Show(i); });
    PaintTabs();
    StartCoroutine(HideOtherPages());
}

Routine MenuTabs::HideOtherPages() {
    co_await EndOfFrame{};
    // Takes `shown_` rather than 0, so a tab pressed before the frame ends stays chosen.
    Show(shown_);
}

void MenuTabs::Show(std::size_t i) {
    if (i >= tabs.size()) return;
    shown_ = i;
    for (std::size_t k = 0; k < tabs.size(); ++k)
        if (GameObject* page = tabs[k].page.get()) page->SetActive(k == i);
    PaintTabs();
}

void MenuTabs::PaintTabs() {
    for (std::size_t k = 0; k < tabs.size(); ++k)
        if (Button* button = tabs[k].button.get())
            if (auto* image = button->GetComponent<Image>())
                image->color = k == shown_ ? chosenColor : otherColor;
}

}  // namespace gf
