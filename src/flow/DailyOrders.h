// DailyOrders: three orders a day, by the player's local calendar: harvest so many of a cut,
// fill so many plots, earn so much. Each is sized for a short session on the farm the player
// is on when the day's orders are made, and pays about a quarter hour of that farm's income,
// more for every day played in a row (up to a week). A new day's orders come at local
// midnight, in the session that runs over it too.
//
// The orders, their progress and the streak live in the game's extras (GameExtras), never in
// the saved record. An order pays the moment it is done. Orders start once the first farm is
// finished: the first farm is the player's to learn the game on, at its own pace.
#pragma once

#include <string>
#include <vector>

#include "core/GameExtras.h"
#include "platform/engine.h"
#include "platform/event.h"

namespace gf {

class GameController;

class DailyOrders : public Component {
  public:
    static constexpr const char* kTypeName = "DailyOrders";

    static constexpr int kLongestStreak = 7;
    static constexpr float kStreakStep = 0.05f;   // each day in a row adds a twentieth
    static constexpr double kRewardMinutes = 15;  // the reward, in minutes of income
    static constexpr double kEarnMinutes = 5;     // the earn order, in minutes of income
    static constexpr double kHarvestMinutes = 6;  // the harvest order, in minutes of play
    static constexpr int kFills = 3;              // plots filled for the fill order
    static constexpr int kFirstLevel = 1;         // the level index orders start on

    // What the orders of one farm are made of (set from the content, one per level index).
    struct Farm {
        struct Cut {
            std::string name;
            int cells = 1;
            float growingTime = 1;
            int price = 0;
            double profitPerCellSecond = 0;  // without bonuses
        };
        std::vector<Cut> cuts;  // the short cuts sold there, cheapest first
    };
    std::vector<Farm> farms;

    // Raised when an order moves on, one is done, or a new day's orders came.
    Event onChanged;
    // Raised with an order that was just done (after its reward was paid).
    EventT<const DailyOrder&> onDone;

    void Start() override;
    void Update() override;

    const std::vector<DailyOrder>& Orders() const;
    int Streak() const;
    // The reward factor of a streak: 1 on the first day, up to 1.3 after a week.
    static float StreakFactor(int streak);
    // The day's orders for a player with `money` on a farm with `openCells` cells to grill on,
    // sized by the best cut the money buys (the cheapest when it buys none); `day` picks the
    // cut to harvest among those the money buys.
    static std::vector<DailyOrder> MakeOrders(const Farm& farm, int openCells, int64_t money,
                                              int64_t day, int streak);
    // One line for the panel: "Harvest 20 Stick", "Fill 3 plots", "Earn $4.5k".
    static std::string Describe(const DailyOrder& order);

  private:
    void NewDayIfDue();
    void Count(DailyOrder::Kind kind, const std::string& crop, int64_t amount);
    int OpenCells() const;

    Ref<GameController> _gameController;
    float _sinceClockCheck = 0;
};

}  // namespace gf
