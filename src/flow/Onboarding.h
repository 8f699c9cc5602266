// Onboarding: the hints that walk a new player through the game, one step at a time — pick a
// cut, plant it, harvest it, buy a plot, open the upgrades — each shown only until the player
// has done its step, and the tap-to-play prompt only on a game that has not begun.
//
// Whether a step is done is read from the saved record, never kept in it (its shape is fixed):
// crops on the field mean something was planted, a balance that ever rose above the starting
// money (GameData.highScore, kept here as the most money ever held) means a harvest, an open
// plot or a later farm means a purchase, a bought tier means the upgrades were found. A later
// step done counts every earlier one as done, so a farm already under way shows no hint for
// its first steps. Picking a cut and opening the menu also count for the session they happen in.
#pragma once

#include <array>
#include <string>

#include "core/Singleton.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace gf {

class GameController;
class GameData;
class ItemController;
class LevelController;
class Map;

class Onboarding : public Component {
  public:
    static constexpr const char* kTypeName = "Onboarding";

    enum class Step { PickCut = 0, Plant, Harvest, BuyPlot, OpenUpgrades, Done };
    static constexpr std::array<const char*, 5> kHints = {
        "Pick a cut below", "Drag across the grill to plant it", "Tap a cooked cut to collect it",
        "Tap the price tag to buy the plot", "Spend on upgrades: top right"};

    // Authored.
    Ref<Text> _hintText;          // shows the current step's hint
    Ref<GameObject> _hintParent;  // shown while a hint applies
    Ref<GameObject> _tapToPlay;   // the prompt of a game not yet begun
    Ref<GameObject> _yieldTo;     // a message that has the hints' place while it shows
    Ref<ItemController> _itemController;
    int firstUpgradePrice = 0;  // the cheapest first tier on the menu; 0: no upgrades

    void Start() override;
    void Update() override;

    // Called by the upgrade menu's button.
    void UpgradesOpened() { _upgradesOpened = true; }

    // The first step not yet done, by the record and this session.
    Step CurrentStep() const;
    // Whether the current step's hint has something to point at right now (a ripe crop, an
    // affordable plot or tier).
    bool HintApplies(Step step) const;

  private:
    void OnLevelLoaded();
    void KeepHighScore();
    bool Done(Step step) const;
    GameData* Data() const;
    bool IsFresh() const;

    Ref<GameController> _gameController;
    Ref<LevelController> _levelController;
    Ref<Map> _map;
    bool _cutPicked = false;
    bool _upgradesOpened = false;
};

}  // namespace gf
