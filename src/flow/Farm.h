// Farm: one level of the game as the player sees it — a field to buy up plot by plot. Buying
// its last plot finishes it: the game completes the level and the win screen rates the time
// played on the farm with stars. Moving on to the next farm pays out the crops that are ripe
// and clears the field from the record; money and upgrades go along.
//
// The record has no member of its own for a farm's clock: the whole seconds played on the
// current farm live in GameData.stage, which nothing else uses. A farm already bought up when
// it loads (the game was closed on its win screen) finishes again at once, so the player is
// never stuck on a field with nothing left to buy.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace gf {

class GameController;
class ItemController;
class Map;

class Farm : public Component {
  public:
    static constexpr const char* kTypeName = "Farm";

    // Authored.
    Ref<Map> _map;
    Ref<ItemController> _itemController;
    Ref<Text> _finishTimeText;           // the win screen's "Finished in 23:05"
    std::vector<std::string> cropNames;  // the cuts its catalogue shows; empty: every cut
    std::vector<int> starSeconds;        // [three stars within, two stars within]
    bool endless = false;  // the last plot does not finish it (nor does a field with none for sale)

    // Shows the farm's cuts in the catalogue (and hides the others) as the farm is built.
    void Awake() override;
    void Start() override;
    void Update() override;

    bool IsFinished() const { return _finished; }
    float SecondsPlayed() const { return _secondsPlayed; }
    // One to three, for the seconds played so far.
    int Stars() const;
    // "Finished in 45s", "Finished in 23:05" (the game's one time format).
    static std::string FinishTimeText(float seconds);

  private:
    Routine CheckWhenSettled();
    void CheckFinished();
    void LeaveFarm();
    void ShowCatalogue();

    Ref<GameController> _gameController;
    float _secondsPlayed = 0;
    bool _finished = false;
};

}  // namespace gf
