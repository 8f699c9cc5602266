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
#include <vector>

#include "content/GameContent.h"

namespace gf::economy {

enum class Strategy {
    Efficient,  // the best-paying affordable cut on every free cell, harvested once ripe
    Newest,     // only the newest affordable cut, wherever it fits
    Slow,       // the efficient choices, but looked at only every `slowCheckSeconds`
};

const char* StrategyName(Strategy strategy);

struct Options {
    Strategy strategy = Strategy::Efficient;
    double untilSeconds = 6 * 3600;  // gives up after this much play
    double stepSeconds = 0.25;       // how often the player looks (the efficient one)
    double slowCheckSeconds = 90;
    double paymentDelay = 2;      // harvest to money on the counter
    double winScreenSeconds = 5;  // a finished farm's win screen, before continue
    double stopActingAt = -1;     // from then on the player only waits (for a scripted run)
    // The day's orders, made at the start for the local day `day` (days since 1970) as the
    // game makes them, and paid the moment one is done.
    bool orders = true;
    std::int64_t day = 20820;  // 2027-01-02, the end-to-end tests' day
};

enum class MilestoneKind { Cut, Plot, Upgrade, FarmFinished, GameDone, Order };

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
    double gameDoneSeconds = -1;  // the last plot of the last farm that ends bought; -1: never
    int money = 0;                // at the end, with every harvest paid
    // How often each kind was the player's first choice for a free cell.
    std::vector<std::pair<std::string, int>> firstChoices;
};

Result Simulate(const GameContent& content, const Options& options);

// The profit of one planting per cell and second of growing, at tier 0 of every upgrade:
// (earning × multiplier − price) / (cells × growing time), with the full-plot bonus or without.
double ProfitRate(const CropContent& crop, bool fullPlot, const GameContent& content);

// The headless play script of the actions before `untilSeconds`, waiting out the payments and
// quitting at the end.
std::string PlayScriptFor(const Result& result, double paymentDelay);

}  // namespace gf::economy
