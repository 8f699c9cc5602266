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

#include <cstdint>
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
    Ref<Text> _finishTimeText;  // the win screen's "Finished in 23:05"
    Ref<Text> _farmNameText;    // the win screen's "Backyard finished"
    Ref<Text> _earnedText;      // the win screen's "Earned $6.2k here"
    Ref<Text> _nextFarmText;    // the win screen's "Next: Smokehouse" and its new cuts
    std::string farmName;
    std::string nextFarmName;              // empty: none after this one
    std::vector<std::string> nextNewCuts;  // the cuts the next farm brings
    std::vector<std::string> cropNames;    // the cuts its catalogue shows; empty: every cut
    std::vector<int> starSeconds;          // [three stars within, two stars within]
    bool endless = false;  // the last plot does not finish it (nor does a field with none for sale)

    // Shows the farm's cuts in the catalogue (and hides the others) as the farm is built.
    void Awake() override;
    void Start() override;
    void Update() override;

    bool IsFinished() const { return _finished; }
    float SecondsPlayed() const { return _secondsPlayed; }
    // One to three, for the seconds played so far.
    int Stars() const;
    // The same for given seconds and limits: each limit still earns its stars at exactly it.
    static int StarsFor(float seconds, const std::vector<int>& starSeconds);
    // The same for a farm whose time is not known.
    static constexpr const char* kFinishedUntimed = "Finished";
    // "Finished in 45s", "Finished in 23:05" (the game's one time format).
    static std::string FinishTimeText(float seconds);
    // What came in on this farm since it was loaded (harvests, top-ups): the record keeps no
    // farm's takings, so a farm played over several sessions counts from this one's start.
    std::int64_t EarnedHere() const { return _earnedHere; }
    // "Next: Smokehouse" and, when it brings any, "New cuts: Meat, Ribs" on a second line.
    std::string NextFarmText() const;

  private:
    Routine CheckWhenSettled();
    void CheckFinished();
    void LeaveFarm();
    void ShowCatalogue();

    Ref<GameController> _gameController;
    float _secondsPlayed = 0;
    bool _finished = false;
    bool _timeUnknown = false;
    int _savedClock = 0;  // the seconds the record held when the farm was built
    std::int64_t _earnedHere = 0;
    std::int64_t _lastMoney = 0;
};

}  // namespace gf
