/*
 * Simulates play at 60 frames a second against a fresh record and schedule, and checks when saves
 * fall due. Each frame changes the record first, then asks the schedule, then reports a save back
 * to it, so later waits count from that save. The expected times show a one-second settling wait,
 * a five-second limit under steady change and a thirty-second backstop.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/SaveSchedule.h"

namespace gf {
namespace {

constexpr double kFrame = 1.0 / 60;

// Plays `seconds` of frames, calling `change` at the start of each, and returns the times of the
// saves the schedule asked for (each one done at once).
std::vector<double> SavesOver(double seconds,
                              const std::function<void(GameData&, double)>& change) {
    GameData d;
    SaveSchedule schedule;
    std::vector<double> saves;
    // Adding 0.5 rounds to the nearest frame, since the cast alone would drop one if the division
    // fell just short.
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 1; i <= frames; ++i) {
        const double t = i * kFrame;
        if (change) change(d, t);
        if (schedule.Due(d, kFrame)) {
            saves.push_back(t);
            schedule.Saved(d);
        }
    }
    return saves;
}

void ExpectTimes(const std::vector<double>& got, const std::vector<double>& want) {
    // A wrong count returns here, before the loop could index past the shorter list.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 2 * kFrame) << i;
}

TEST(SaveScheduleTest, AChangeIsSavedOnceItSettlesAndNeverLaterThanFiveSeconds) {
    const struct {
        const char* name;
        std::function<void(GameData&, double)> change;
        std::vector<double> saves;
    } cases[] = {
        {"nothing changes: the backstop alone", {}, {30, 60}},
        {"the seconds played alone",
         [](GameData& d, double t) { d.stage = static_cast<int>(t); },
         {30, 60}},
        {"one harvest at 2 s", [](GameData& d, double t) { d.money = t >= 2 ? 10 : 0; }, {3, 33}},
        {"a harvest every half second from 2 s to 20 s",
         [](GameData& d, double t) {
             // Steps each half second, so it never settles: the change at 2 saves at 7, 7.5 at
             // 12.5, 13 at 18, and the last at 20 settles by 21.
             if (t >= 2 && t <= 20) d.money = static_cast<int>(t * 2);
         },
         {7, 12.5, 18, 21, 51}},
        {"a crop planted at 4 s",
         [](GameData& d, double t) {
             // The count check plants once; later frames leave the crop alone.
             if (t >= 4 && d.ItemObjects->Count() == 0)
                 d.ItemObjects->Set(Coord(0, 0), std::make_shared<ItemObjectData>(
                                                     std::make_shared<NetList<Coord>>(),
                                                     Type::Named("Steak"), 1, 2, 0));
         },
         {5, 35}},
        {"a changed value changed back before it settles",
         [](GameData& d, double t) { d.audioMuted = t >= 2 && t < 2.5; },
         {30, 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 61 seconds leaves room for the second backstop at 60.
        ExpectTimes(SavesOver(61, c.change), c.saves);
    }
}

}  // namespace
}  // namespace gf
