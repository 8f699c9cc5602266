// The economy tool: plays a content file by the game's own rules — prices, growing times and
// earnings, the full-plot bonus, the money top-up, the upgrades, plots bought in order, farms
// finished one after another — for a kind of player, and reports when each milestone came.
//
// It never builds a scene: it is fast enough to play hours of a farm in a test. What it shares
// with the game are the formulas (UpgradeEffects, ItemObject::HarvestAmountFor); what it models
// on its own is the player, who acts at whole steps of the clock, and the money burst, which
// reaches the counter `paymentDelay` seconds after a harvest.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "content/GameContent.h"

namespace gf::economy {

enum class Strategy {
    Efficient,      // plots first: the best-paying affordable cut on every free cell, harvested
                    // once ripe, the next plot bought before any tier
    Newest,         // only the newest affordable cut, wherever it fits
    Slow,           // the efficient choices, but looked at only every `slowCheckSeconds`
    UpgradesFirst,  // the efficient planting, the cheapest tier bought before any plot
    PaybackFirst,   // the efficient planting, buying what pays its price back soonest
    Glancer,        // the efficient choices, looked at every five minutes
    Away,           // three five-minute sessions a day (8:00, 13:00, 20:00), the farm's slow cut
                    // planted before leaving, the grill cooking while the game is closed
};

// The kinds that play at the grill for as long as they play (all but the away player).
inline constexpr Strategy kActiveStrategies[] = {Strategy::Efficient, Strategy::UpgradesFirst,
                                                 Strategy::PaybackFirst, Strategy::Glancer};

const char* StrategyName(Strategy strategy);

struct Options {
    Strategy strategy = Strategy::Efficient;
    double untilSeconds = 6 * 3600;  // gives up after this much play
    double stepSeconds = 0.25;       // how often the player looks (the efficient one)
    double slowCheckSeconds = 90;
    // The away player's days: sessions start at these local hours and last this long; the
    // grill cooks at most `awayCapSeconds` of a time away (as the game counts it).
    std::vector<double> sessionHours = {8, 13, 20};
    double sessionSeconds = 5 * 60;
    double awayCapSeconds = 8 * 3600;
    int days = 60;
    double paymentDelay = 2;      // harvest to money on the counter
    double winScreenSeconds = 5;  // a finished farm's win screen, before continue
    double stopActingAt = -1;     // from then on the player only waits (for a scripted run)
    // The day's orders, made at the start for the local day `day` (days since 1970) as the
    // game makes them, and paid the moment one is done.
    bool orders = true;
    std::int64_t day = 20820;  // 2027-01-02, the end-to-end tests' day
};

// SessionEnd: the away player leaves (not something new; it marks the sessions).
enum class MilestoneKind { Cut, Plot, Upgrade, FarmFinished, GameDone, Order, SessionEnd };

struct Milestone {
    double seconds = 0;
    MilestoneKind kind = MilestoneKind::Cut;
    std::string what;  // "Sausage affordable", "Backyard plot 2", "CookingSpeedUpgrade tier 1"
};

// One thing the player did, in the order the headless script commands take it.
struct Action {
    enum class Type { Select, PressCell, BuyPlot, BuyUpgrade, Continue };
    double seconds = 0;
    Type type = Type::Select;
    std::string name;  // the kind selected, the upgrade bought
    int row = 0, column = 0;
};

struct Result {
    std::vector<Milestone> milestones;
    std::vector<Action> actions;
    double gameDoneSeconds = -1;     // the last plot of the last farm that ends bought; -1: never
    double franchiseSeconds = -1;    // the endless farm bought up: a new franchise opens; -1: never
    double firstRewardSeconds = -1;  // the first harvest's money on the counter
    int money = 0;                   // at the end, with every harvest paid
    // The away player's sessions: what each collected and bought.
    struct Session {
        double start = 0;
        int harvests = 0, purchases = 0;
    };
    std::vector<Session> sessions;
    // How often each kind was the player's first choice for a free cell.
    std::vector<std::pair<std::string, int>> firstChoices;
};

Result Simulate(const GameContent& content, const Options& options);

// The figures the curve is held to, in minutes of play (-1: never).
struct Summary {
    double firstReward = -1, firstPlot = -1, firstFarm = -1, everything = -1, franchise = -1;
    double longestGap = 0;  // the longest wait for something new (plot, tier, cut, farm, order)
    double longestGapFrom = 0;
    int sessionsWithoutHarvest = 0, sessionsWithoutPurchase = 0;  // the away player's
};
Summary Summarize(const Result& result);

// The profit of one planting per cell and second of growing, at tier 0 of every upgrade:
// (earning × multiplier − price) / (cells × growing time), with the full-plot bonus or without.
double ProfitRate(const CropContent& crop, bool fullPlot, const GameContent& content);

// The headless play script of the actions before `untilSeconds`, waiting out the payments and
// quitting at the end.
std::string PlayScriptFor(const Result& result, double paymentDelay);

}  // namespace gf::economy
