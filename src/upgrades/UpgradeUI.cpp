/*
 * Stores a row's widgets and hooks its buy button. SetWidgets has to come before
 * AddListenerToBuyButton, which drops the callback when no button is set.
 */
#include "upgrades/UpgradeUI.h"

#include <utility>

namespace gf {

void UpgradeUI::SetWidgets(Text* buyText, Text* moneyText, Button* buyButton, Image* fillBar,
                           TemplateRef brace) {
    _buyText = buyText;
    _moneyText = moneyText;
    _buyButton = buyButton;
    _fillBar = fillBar;
    _brace = std::move(brace);
}

void UpgradeUI::AddListenerToBuyButton(std::function<void()> call) {
    if (Button* button = _buyButton.get()) button->onClick.AddListener(life(), std::move(call));
}

}  // namespace gf
