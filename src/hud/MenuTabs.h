// MenuTabs: the pages of a panel, one shown at a time, each chosen by its tab button (the
// upgrade menu's upgrades and yard). The tab of the page shown wears the chosen colour.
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
    std::size_t shown_ = 0;
};

}  // namespace gf
