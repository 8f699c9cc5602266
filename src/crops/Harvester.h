// Harvester: the harvest tool's button. While its mode is on, a drag over ready crops harvests
// them (the grid does that); switching it on clears the catalogue's selection.
#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace gf {

class ItemController;

class Harvester : public Component {
  public:
    static constexpr const char* kTypeName = "Harvester";

    // Authored.
    Ref<ItemController> _itemController;
    float _scaleAnimationAmount = 1;
    float _scaleAnimationDuration = 0;
    Ref<Image> outline;
    // The tool's caption, which says whether the tongs are on.
    Ref<Text> label;
    std::string labelOff = "TONGS";
    std::string labelOn = "TONGS ON";

    bool HarvestMode() const { return _harvestMode; }
    void SetHarvestMode(bool mode);
    void ToggleHarvest();

    void Start() override;

  private:
    void Animate();

    Ref<Button> _button;
    bool _harvestMode = false;
    Vector3 _initialScale{1, 1, 1};
    Color labelColor_ = Color::White();
    Tween _animation;
};

}  // namespace gf
