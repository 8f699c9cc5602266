#include "flow/DailyOrders.h"

#include <algorithm>
#include <cmath>

#include "core/GameController.h"
#include "core/GameData.h"
#include "core/MapCellData.h"
#include "core/PriceText.h"
#include "core/WallClock.h"

namespace gf {

namespace {

// The clock is looked at this often for a new day; midnight may come a second late.
constexpr float kClockCheckSeconds = 1;
// A player's money comes in at about this share of the best cut's rate on every open cell:
// the grill is never quite full, nor harvested the moment a cut is ready.
constexpr double kPlayersShare = 0.5;
// The smallest field the orders are sized for: the home plot.
constexpr int kFewestCells = 9;

// Two significant digits, so a target reads like one a person set ("4,500", not "4,437").
int64_t Round2(double amount) {
    if (amount < 10) return std::max<int64_t>(1, std::llround(amount));
    const double unit = std::pow(10.0, std::floor(std::log10(amount)) - 1);
    return std::llround(std::round(amount / unit) * unit);
}

}  // namespace

void DailyOrders::Start() {
    _gameController = GameController::Instance();
    GameController* game = _gameController.get();
    if (!game) return;
    game->onHarvested.AddListener(life(), [this](const std::string& kind, int amount) {
        Count(DailyOrder::Kind::Harvest, kind, 1);
        Count(DailyOrder::Kind::Earn, kind, amount);
    });
    game->onPlotFilled.AddListener(life(), [this] { Count(DailyOrder::Kind::Fill, "", 1); });
    game->onLevelChanged.AddListener(life(), [this](int) { NewDayIfDue(); });
    NewDayIfDue();
}

void DailyOrders::Update() {
    _sinceClockCheck += scene().unscaledDeltaTime();
    if (_sinceClockCheck < kClockCheckSeconds) return;
    _sinceClockCheck = 0;
    NewDayIfDue();
}

const std::vector<DailyOrder>& DailyOrders::Orders() const {
    static const std::vector<DailyOrder> none;
    const GameController* game = _gameController.get();
    return game ? game->Extras().orders : none;
}

int DailyOrders::Streak() const {
    const GameController* game = _gameController.get();
    return game ? game->Extras().streak : 0;
}

float DailyOrders::StreakFactor(int streak) {
    return 1 + kStreakStep * static_cast<float>(std::clamp(streak, 1, kLongestStreak) - 1);
}

void DailyOrders::NewDayIfDue() {
    GameController* game = _gameController.get();
    if (!game || !game->GetGameData()) return;
    if (game->GetLevel() < kFirstLevel) return;
    GameExtras& extras = game->Extras();
    const int64_t today = WallClock::LocalDay();
    // A clock set back to an earlier day keeps the orders it has.
    if (extras.ordersDay >= today && !extras.orders.empty()) return;
    extras.streak = extras.ordersDay == today - 1 ? std::min(extras.streak + 1, kLongestStreak) : 1;
    extras.ordersDay = today;
    const int level = std::max(0, game->GetLevel());
    // Past the last farm the level list starts over (a new franchise).
    const Farm farm = farms.empty() ? Farm{} : farms[static_cast<size_t>(level) % farms.size()];
    extras.orders = MakeOrders(farm, OpenCells(), game->GetGameData()->money, today, extras.streak);
    onChanged.Invoke();
}

int DailyOrders::OpenCells() const {
    const GameController* game = _gameController.get();
    const GameData* data = game ? game->GetGameData() : nullptr;
    int open = 0;
    if (data && data->MapCells)
        for (const auto entry : *data->MapCells)
            open += entry.value && entry.value->CellType != CellType::Locked;
    return std::max(open, kFewestCells);
}

std::vector<DailyOrder> DailyOrders::MakeOrders(const Farm& farm, int openCells, int64_t money,
                                                int64_t day, int streak) {
    std::vector<const Farm::Cut*> affordable;
    const Farm::Cut* best = nullptr;
    for (const Farm::Cut& cut : farm.cuts) {
        // The cheapest is there for a player who can buy none.
        if (cut.price > money && !affordable.empty()) continue;
        affordable.push_back(&cut);
        if (!best || cut.profitPerCellSecond > best->profitPerCellSecond) best = &cut;
    }
    const double rate = best ? best->profitPerCellSecond : 0;
    const double perMinute = std::max(1.0, rate * openCells * 60 * kPlayersShare);
    const auto reward = static_cast<int32_t>(
        std::min<int64_t>(Round2(perMinute * kRewardMinutes * StreakFactor(streak)), INT32_MAX));
    std::vector<DailyOrder> orders;
    if (!affordable.empty()) {
        // The day picks the cut, so two days running ask for different ones where there is a
        // choice.
        const Farm::Cut& cut =
            *affordable[static_cast<size_t>(day % static_cast<int64_t>(affordable.size()))];
        const double planted = std::min(openCells, kFewestCells) / std::max(1, cut.cells);
        const double rounds = kHarvestMinutes * 60 / std::max(1.0f, cut.growingTime);
        const double count = std::clamp(planted * rounds * kPlayersShare, 5.0, 50.0);
        orders.push_back({DailyOrder::Kind::Harvest, cut.name,
                          std::max<int64_t>(5, std::llround(count / 5) * 5), 0, reward, false});
    }
    orders.push_back({DailyOrder::Kind::Fill, "", kFills, 0, reward, false});
    orders.push_back(
        {DailyOrder::Kind::Earn, "", Round2(perMinute * kEarnMinutes), 0, reward, false});
    return orders;
}

void DailyOrders::Count(DailyOrder::Kind kind, const std::string& crop, int64_t amount) {
    GameController* game = _gameController.get();
    if (!game || amount <= 0) return;
    NewDayIfDue();
    bool changed = false;
    for (DailyOrder& order : game->Extras().orders) {
        if (order.done || order.kind != kind ||
            (kind == DailyOrder::Kind::Harvest && order.crop != crop))
            continue;
        order.progress = std::min(order.target, order.progress + amount);
        changed = true;
        if (order.progress < order.target) continue;
        order.done = true;
        game->AddMoney(order.reward);
        const DailyOrder paid = order;
        onDone.Invoke(paid);
    }
    if (!changed) return;
    onChanged.Invoke();
}

std::string DailyOrders::Describe(const DailyOrder& order) {
    switch (order.kind) {
        case DailyOrder::Kind::Harvest:
            return "Harvest " + std::to_string(order.target) + " " + order.crop;
        case DailyOrder::Kind::Fill:
            return "Fill " + std::to_string(order.target) +
                   (order.target == 1 ? " plot" : " plots");
        case DailyOrder::Kind::Earn:
            return "Earn " +
                   PriceText::GetText(static_cast<int>(std::min<int64_t>(order.target, INT32_MAX)));
    }
    return "";
}

}  // namespace gf
