// TimeAway: the crops cook on while the game is closed. At start the wall-clock time since the
// last save (never negative: a clock set back gives nothing; at most kMaxSeconds) is added to
// every growing crop of the record before the field brings the crops back; a ripe crop waits.
#pragma once

#include <map>
#include <string>

#include "core/GameData.h"

namespace gf {

struct AwayReport {
    double seconds = 0;  // the time away that counted, after the cap
    // Per kind: crops that cooked while away, and how many of them are now ready.
    std::map<std::string, int> cooked;
    std::map<std::string, int> ready;
    int readyInAll = 0;
    int cookedInAll = 0;
    bool Empty() const { return cookedInAll == 0; }
};

class TimeAway {
  public:
    static constexpr double kMaxSeconds = 8 * 3600;

    // The time away that counts between a save at `lastSave` and `now` (both wall-clock seconds;
    // a lastSave of 0 is no save at all).
    static double Counted(double lastSave, double now);
    // Adds `seconds` of real time (`timeScale` game seconds each) to the crops of `data`.
    static AwayReport Apply(GameData& data, double seconds, float timeScale);
};

}  // namespace gf
