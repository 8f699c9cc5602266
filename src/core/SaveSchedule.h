// SaveSchedule: when the record is saved between the fixed save points (a purchase, a level's
// end, a pause, the quit). A change to the record is saved once it has settled (a run of harvests
// is one save, not one each) and never later than kMostUnsaved seconds after the first change
// not yet saved, so a killed game loses at most that much play. With no change at all the record
// is still saved every kBackstop seconds (the seconds played, which tick on their own, are not a
// change). Real seconds throughout: a paused or slowed game saves as soon.
//
// A change is seen from a few numbers of the record that every change moves (money, the level,
// the flags and counters, the dictionaries' and lists' versions), so watching costs nothing per
// frame whatever the size of the farm.
#pragma once

#include <array>
#include <cstdint>

#include "core/GameData.h"

namespace gf {

class SaveSchedule {
  public:
    static constexpr double kSettle = 1;
    static constexpr double kMostUnsaved = 5;
    static constexpr double kBackstop = 30;

    // One frame of `seconds` real time with the record as it is: whether to save now.
    bool Due(const GameData& data, double seconds);
    // The record was saved as it is now.
    void Saved(const GameData& data);

  private:
    using Mark = std::array<int64_t, 20>;
    static Mark MarkOf(const GameData& data);

    Mark saved_{};
    Mark seen_{};
    bool known_ = false;    // saved_ holds a save's mark
    bool pending_ = false;  // a change since the last save
    double sinceSave_ = 0, sinceFirstChange_ = 0, sinceLastChange_ = 0;
};

}  // namespace gf
