// MenuTabs: the pages of a panel, one shown at a time, each chosen by its tab button (the
// upgrade menu's upgrades and yard). The tab of the page shown wears the chosen colour.
//
// Every page stays shown through the first frame, so what is on a hidden page starts with the
// rest of the screen: a component that never started is looked at by the frame for as long as
// it lives.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace gf {

class MenuTabs : public Component {
  public:
    static constexpr const char* kTypeName = "MenuTabs";

    struct Tab {
        Ref<Button> button;
        Ref<GameObject> page;
    };
    std::vector<Tab> tabs;
    Color chosenColor = Color::White();
    Color otherColor = Color::White();

    void Start() override;
    // Shows page i alone; an index past the tabs changes nothing.
    void Show(std::size_t i);
    std::size_t Shown() const { return shown_; }

  private:
    Routine HideOtherPages();
    void PaintTabs();
    std::size_t shown_ = 0;
};

}  // namespace gf
