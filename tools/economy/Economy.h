// The economy tool: plays a content file by the game's own rules — prices, growing times and
// earnings, the full-plot bonus, the money top-up, the upgrades, plots bought in order, farms
// finished one after another, the money each new farm pays — for a kind of player, and reports
// when each milestone came.
//
// It never builds a scene: it is fast enough to play weeks of a farm in a test. What it shares
// with the game are the formulas (UpgradeEffects, ItemObject::HarvestAmountFor); what it models
// on its own is the player and the time things take. Its clock counts frames at 60 a second, as
// the headless runner plays them: a tap is a press frame and a release frame, the upgrade panel
// slides for a second each way, the coins of a harvest fly `coinFlightSeconds` before they pay,
// a finished farm shows its win screen and fades into the next. A player who closes the game
// finds every growing crop further along by the time away (at most `awayCapSeconds`). From the
// second farm on the day's orders come as the game makes them (DailyOrders) and pay the moment
// one is done. Each farm's slow cut is kept for time away: only the away player plants it,
// before leaving and only where it is ripe by the next session, and the looker where its look
// is longer than a short cut's cooking. A new franchise comes once nothing is left to buy.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/GameContent.h"

namespace gf::economy {

enum class Strategy {
    PlotsFirst,     // saves for the next plot; upgrades only once no plot is left to buy
    UpgradesFirst,  // every upgrade tier as soon as it can; a plot when it costs less
    PaybackFirst,   // saves for what pays itself back soonest, plot or tier
    Looker,         // buys as payback-first, but looks at the open game every five minutes
    Away,           // plays as payback-first in three five-minute sessions a day
};

const char* StrategyName(Strategy strategy);
// The players who keep the game open and play it (the away player and the looker do not).
bool Active(Strategy strategy);

struct Options {
    Strategy strategy = Strategy::PaybackFirst;
    double untilSeconds = 8 * 3600;  // gives up after this much play (the game open)
    double lookSeconds = 0.25;       // how often an active player looks at the field
    double lookerSeconds = 300;      // how often the looker does
    // Harvest to money on the counter: the first of a burst's coins scatters for 0.07 to
    // 0.4 s (40 to 120 px at 300 to 600 px/s) and then flies for 1 s. The player counts on
    // the money only once even the slowest first coin is in, so none of its purchases
    // outruns the game's coins.
    double coinFlightSeconds = 1.42;
    double panelSlideSeconds = 1;  // the upgrade panel, in or out
    double winScreenSeconds = 5;   // a finished farm's win screen, before continue
    double fadeSeconds = 1;        // continue to the next farm on screen
    double plotTagSeconds = 1.5;   // a plot bought, until the next one's tag is on offer
    double stopActingAt = -1;      // from then on the player only waits (for a scripted run)
    // The away player's day: sessions starting at these hours, each this long.
    std::vector<double> sessionHours = {8, 13, 20};
    double sessionSeconds = 300;
    double awayCapSeconds = 8 * 3600;
    int days = 35;
    // The away player's last stretch of a session only harvests and buys: the free cells are
    // for the slow cut going on as the game closes.
    double leavingSeconds = 60;
    // The day's orders, made as the game makes them for the local day `day` (days since
    // 1970), renewed on each new day of the away player's.
    bool orders = true;
    std::int64_t day = 20820;  // 2027-01-02, the end-to-end tests' day
    // Plays on once everything is bought, harvesting and planting until `untilSeconds`, and
    // (with `decorations`) spends on the yard's decorations then.
    bool keepPlaying = false;
    bool decorations = true;
    // When above 0, the money held is noted this often (seconds of play) in Result::moneyCurve.
    double curveSeconds = 0;
};

enum class MilestoneKind { Reward, Cut, Plot, Upgrade, FarmFinished, GameDone, Order, Decoration };

struct Milestone {
    double seconds = 0;  // of play, the game open
    MilestoneKind kind = MilestoneKind::Cut;
    std::string what;  // "Sausage affordable", "Backyard plot 2", "CookingSpeedUpgrade tier 1"
    int session = 0;   // the away player's session (three a day), from 0; else 0
};

// One thing the player did, in the order the headless script commands take it.
struct Action {
    enum class Type { Select, PressCell, BuyPlot, BuyUpgrade, BuyDecoration, Continue };
    long long frame = 0;  // the frame it starts
    Type type = Type::Select;
    std::string name;  // the kind selected, the upgrade or the decoration bought
    int row = 0, column = 0;
};

// What one of the away player's sessions found and did.
struct Session {
    int ripeAtStart = 0;  // crops ready to harvest when the game opened
    int bought = 0;       // plots and tiers bought
    int slowPlanted = 0;  // slow cuts left cooking on leaving
};

struct Farm {
    std::string name;
    double startSeconds = 0, finishedSeconds = -1;  // of play
};

struct Result {
    std::vector<Milestone> milestones;
    std::vector<Action> actions;
    std::vector<Session> sessions;  // the away player's
    std::vector<Farm> farms;        // in the order played
    double gameDoneSeconds = -1;    // every plot and tier bought; -1: never
    // A new franchise on offer: the endless farm bought up and every tier owned; -1: never.
    double franchiseSeconds = -1;
    int franchiseSession = -1;
    long long frames = 0;        // played, to the end of the last action
    int money = 0;               // at the end, with every harvest paid
    std::int64_t mostMoney = 0;  // the most ever held
    // The money held at every `curveSeconds` of play, from 0.
    std::vector<std::pair<double, std::int64_t>> moneyCurve;
    int decorationsBought = 0;
    std::int64_t spentOnDecorations = 0;
    // How often each kind was the player's first choice for a free cell.
    std::vector<std::pair<std::string, int>> firstChoices;
    // How often each kind was the main cut of an empty plot: the one the plot is planted around.
    std::vector<std::pair<std::string, int>> mainChoices;
};

Result Simulate(const GameContent& content, const Options& options);

// The figures the game is designed to: minutes unless named otherwise, -1 for never.
struct Summary {
    double firstRewardSeconds = -1;
    double firstPlotMinutes = -1;
    double firstFarmMinutes = -1;
    // The longest first plot of a farm after a win, from the farm's start.
    double slowestFirstPlotAfterWinMinutes = -1;
    // The longest wait for something new (a plot, a tier, a cut, a farm, an order) up to the
    // first new franchise, and the minute it began.
    double longestWaitMinutes = 0, longestWaitFrom = 0;
    double franchiseHours = -1;  // the first new franchise on offer
    double gameDoneHours = -1;
    std::vector<std::pair<std::string, double>> farmMinutes;  // each finished farm, its own play
    std::vector<int> stars;                                   // what each of them earned
    // The fewest stars of a farm, once every farm but the endless one is finished; else -1.
    int fewestStars = -1;
    // The away player's, by day from 1.
    int firstFarmDay = -1, franchiseDay = -1;
    int sessionsWithNothingRipe = 0, sessionsWithNothingBought = 0;
    int ordersDone = 0;
};

Summary Summarize(const Result& result, const GameContent& content, const Options& options);

// One figure the game is designed to, for some of the players: it holds within [low, high].
struct Target {
    std::string figure;  // "first plot (minutes)"
    std::vector<Strategy> players;
    double low = 0, high = 0;
    double (*value)(const Summary&) = nullptr;
};
// Every target of the shipped content, for the simulator's test and its table.
const std::vector<Target>& Targets();

// The stars a farm gives for a finish after this much of its play.
int StarsFor(const LevelContent& level, double seconds);

// The profit of one planting per cell and second of growing, at tier 0 of every upgrade:
// (earning × multiplier − price) / (cells × growing time), with the full-plot bonus or without.
double ProfitRate(const CropContent& crop, bool fullPlot, const GameContent& content);

// The headless play script of the actions, frame for frame, waiting out the payments and
// quitting at the end.
std::string PlayScriptFor(const Result& result, const Options& options);

}  // namespace gf::economy
