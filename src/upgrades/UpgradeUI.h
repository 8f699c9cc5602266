// UpgradeUI: the widgets of one upgrade row, which the row's Upgrade<T> fills in.
//
// The brace is a template rather than a live widget: the engine copies only templates, and the
// row makes one copy per tier mark on the bar.
#pragma once

#include <functional>

#include "platform/engine.h"
#include "platform/ui.h"

namespace gf {

class UpgradeUI : public Component {
  public:
    static constexpr const char* kTypeName = "UpgradeUI";

    // Authoring: the content loader (or a test) wires the row's widgets here.
    void SetWidgets(Text* buyText, Text* moneyText, Button* buyButton, Image* fillBar,
                    TemplateRef brace);

    // Optional: the line that says what the owned and the next tier give.
    void SetEffectText(Text* effectText) { _effectText = effectText; }

    Text* BuyText() const { return _buyText.get(); }
    Text* MoneyText() const { return _moneyText.get(); }
    Button* BuyButton() const { return _buyButton.get(); }
    Image* FillBar() const { return _fillBar.get(); }
    const TemplateRef& Brace() const { return _brace; }
    Text* EffectText() const { return _effectText.get(); }

    // The listener lives as long as this row; a button that outlives it never calls it.
    void AddListenerToBuyButton(std::function<void()> call);

  private:
    Ref<Text> _buyText;
    Ref<Text> _moneyText;
    Ref<Button> _buyButton;
    Ref<Image> _fillBar;
    TemplateRef _brace;
    Ref<Text> _effectText;
};

}  // namespace gf
