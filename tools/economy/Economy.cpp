#include "Economy.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <set>

#include "assembly/OrderFarms.h"
#include "crops/ItemObject.h"
#include "flow/DailyOrders.h"
#include "upgrades/UpgradeEffects.h"

namespace gf::economy {

namespace {

// --- the table of contents of this file -------------------------------------------------------
// Farm and Player: the state of one game. Player::Step is one look at the field: harvest what
// is ripe, buy what can be bought, plant the free cells. The rest are the player's choices.

struct Cell {
    int plot = 0;
    bool open = false;
    int crop = -1;  // index into Player::crops, or -1
};

struct Crop {
    const CropContent* kind = nullptr;
    int row = 0, column = 0;
    std::vector<int> cells;
    double ripeAt = 0;
    int earning = 0;
    float multiplier = 1;
    bool gone = false;
};

struct FarmLayout {
    const LevelContent* level = nullptr;
    std::vector<const CropContent*> kinds;  // on sale here, in catalogue order
    const CropContent* slow = nullptr;      // the cut for time away, when there is one
};

std::vector<FarmLayout> FarmsInOrder(const GameContent& content) {
    std::vector<const LevelContent*> levels;
    if (content.levelOrder.empty()) {
        for (const LevelContent& level : content.levels) levels.push_back(&level);
    } else {
        for (const std::string& name : content.levelOrder)
            for (const LevelContent& level : content.levels)
                if (level.levelName == name) levels.push_back(&level);
    }
    std::vector<FarmLayout> farms;
    for (const LevelContent* level : levels) {
        FarmLayout farm{level, {}, nullptr};
        for (const CropContent& crop : content.crops)
            // A cut for time away is kept apart: only the away player plants it, before leaving.
            if (level->crops.empty() || std::find(level->crops.begin(), level->crops.end(),
                                                  crop.name) != level->crops.end())
                (crop.slow ? farm.slow : farm.kinds.emplace_back()) = &crop;
        farms.push_back(std::move(farm));
    }
    return farms;
}

float TierValue(const UpgradeContent& upgrade, int tier) {
    return upgrade
        .tiers[static_cast<std::size_t>(
            std::min<int>(tier, static_cast<int>(upgrade.tiers.size()) - 1))]
        .value;
}

class Player {
  public:
    Player(const GameContent& content, const Options& options)
        : content_(content),
          options_(options),
          farms_(FarmsInOrder(content)),
          orderFarms_(OrderFarms(content)) {
        money_ = 15;  // what a new record holds
        tiers_.assign(content.upgrades.size(), 0);
        EnterFarm(0);
    }

    Result Play() {
        if (options_.strategy == Strategy::Away) return PlayAway();
        const double start = 0.5;  // the field is on screen
        double nextLook = start;
        for (now_ = 0; now_ <= options_.untilSeconds; now_ += options_.stepSeconds) {
            Pay();
            if (continueAt_ >= 0 && now_ >= continueAt_) MoveOn();
            if (result_.gameDoneSeconds >= 0) break;
            if (now_ + 1e-9 < nextLook) continue;
            bool acting = options_.stopActingAt < 0 || now_ < options_.stopActingAt;
            if (acting && continueAt_ < 0) Look();
            if (!acting && pending_.empty()) break;
            nextLook = options_.strategy == Strategy::Slow ? nextLook + options_.slowCheckSeconds
                       : options_.strategy == Strategy::Glancer ? nextLook + kGlanceSeconds
                                                                : now_;
        }
        return Finish();
    }

  private:
    static constexpr double kGlanceSeconds = 5 * 60;
    static constexpr double kLeavingSeconds = 60;

    Result Finish() {
        for (const auto& [at, amount] : pending_) Credit(amount);
        pending_.clear();
        result_.money = static_cast<int>(money_);
        for (const auto& [name, count] : firstChoices_)
            result_.firstChoices.push_back({name, count});
        return result_;
    }

    // The away player: a few short sessions a day; in between the game is closed and the grill
    // cooks at most the cap of the time away. Before leaving, the farm's slow cut goes on the
    // free cells. The clock is the wall clock from midnight of the first day.
    Result PlayAway() {
        double leftAt = -1;
        for (int day = 0; day < options_.days && result_.gameDoneSeconds < 0; ++day) {
            for (double hour : options_.sessionHours) {
                const double start = day * 86400.0 + hour * 3600;
                if (leftAt >= 0) CookWhileAway(leftAt, start);
                const std::size_t actionsBefore = result_.actions.size();
                const double end = start + options_.sessionSeconds;
                for (now_ = start; now_ <= end; now_ += options_.stepSeconds) {
                    Pay();
                    if (continueAt_ >= 0 && now_ >= continueAt_) MoveOn();
                    if (result_.gameDoneSeconds >= 0) break;
                    if (continueAt_ >= 0) continue;
                    // The last minute only harvests and buys: the free cells are for the slow cut.
                    if (now_ + kLeavingSeconds < end) {
                        Look();
                    } else {
                        Harvest();
                        Buy();
                    }
                }
                if (result_.gameDoneSeconds >= 0) break;
                // The money in flight lands before the game goes; then the slow cuts go on.
                for (const auto& [at, amount] : pending_) Credit(amount);
                pending_.clear();
                if (continueAt_ >= 0) MoveOn();
                Harvest();
                for (const auto& [at, amount] : pending_) Credit(amount);
                pending_.clear();
                Buy();
                PlantSlow();
                Plant();
                leftAt = now_;
                Note(MilestoneKind::SessionEnd, "session ends");
                Result::Session session{start, 0, 0};
                for (std::size_t a = actionsBefore; a < result_.actions.size(); ++a) {
                    const Action& act = result_.actions[a];
                    session.purchases +=
                        act.type == Action::Type::BuyPlot || act.type == Action::Type::BuyUpgrade;
                }
                session.harvests = harvestsThisSession_;
                harvestsThisSession_ = 0;
                result_.sessions.push_back(session);
            }
        }
        return Finish();
    }

    // A crop still cooking when the game closed gets at most the cap of the time away.
    void CookWhileAway(double leftAt, double back) {
        const double counted = std::min(back - leftAt, options_.awayCapSeconds);
        for (Crop& crop : crops_) {
            if (crop.gone || crop.ripeAt <= leftAt) continue;
            crop.ripeAt = back + std::max(0.0, crop.ripeAt - leftAt - counted);
        }
    }

    void PlantSlow() {
        const CropContent* slow = Farm().slow;
        if (!slow) return;
        const GridContent& grid = Grid();
        for (std::size_t p = 0; p < grid.plots.size(); ++p)
            for (Coord c : grid.plots[p].cells)
                if (money_ >= slow->price && Fits(*slow, c.Row, c.Column, static_cast<int>(p)))
                    PlantAt(*slow, c.Row, c.Column);
    }

  public:
  private:
    // --- the farm ------------------------------------------------------------------------------
    const FarmLayout& Farm() const { return farms_[static_cast<std::size_t>(farmIndex_)]; }
    const GridContent& Grid() const { return Farm().level->grid; }
    int CellAt(int row, int column) const { return row * Grid().columns + column; }

    void EnterFarm(int index) {
        farmIndex_ = index;
        const GridContent& grid = Grid();
        cells_.assign(static_cast<std::size_t>(grid.rows * grid.columns), Cell{});
        for (std::size_t p = 0; p < grid.plots.size(); ++p)
            for (Coord c : grid.plots[p].cells) {
                Cell& cell = cells_[static_cast<std::size_t>(CellAt(c.Row, c.Column))];
                cell.plot = static_cast<int>(p);
                cell.open = !grid.plots[p].initiallyLocked;
            }
        crops_.clear();
        nextPlot_ = 0;
        SkipOpenPlots();
        // The game makes the day's orders when the first farm is left behind, for the new
        // field as it opens.
        if (options_.orders && orders_.empty() && index >= DailyOrders::kFirstLevel &&
            index < static_cast<int>(orderFarms_.size()))
            orders_ = DailyOrders::MakeOrders(orderFarms_[static_cast<std::size_t>(index)],
                                              OpenCells(), money_, options_.day, 1);
    }

    void SkipOpenPlots() {
        const GridContent& grid = Grid();
        while (nextPlot_ < static_cast<int>(grid.plots.size()) &&
               !grid.plots[static_cast<std::size_t>(nextPlot_)].initiallyLocked)
            ++nextPlot_;
    }
    bool AllPlotsBought() const { return nextPlot_ >= static_cast<int>(Grid().plots.size()); }
    bool LastFarm() const { return farmIndex_ + 1 >= static_cast<int>(farms_.size()); }

    void MoveOn() {
        continueAt_ = -1;
        // Leaving pays what is ripe; what still cooks stays behind.
        std::int64_t ripe = 0;
        for (Crop& crop : crops_)
            if (!crop.gone && crop.ripeAt <= now_) ripe += HarvestAmount(crop);
        if (ripe > 0) Credit(ripe);
        // The new farm's welcome purse, by the level index it is reached at.
        ++level_;
        if (!content_.moneyPerLevel.empty())
            Credit(content_.moneyPerLevel[static_cast<std::size_t>(
                std::min<int>(level_, static_cast<int>(content_.moneyPerLevel.size()) - 1))]);
        EnterFarm((farmIndex_ + 1) % static_cast<int>(farms_.size()));
        selected_.clear();
    }

    // --- money ---------------------------------------------------------------------------------
    void Credit(std::int64_t amount) {
        money_ = std::min<std::int64_t>(money_ + amount, std::numeric_limits<std::int32_t>::max());
        TopUp();
    }
    void Spend(int amount) {
        money_ -= amount;
        TopUp();
    }
    // An empty field with less than the cheapest cut: the money is raised to its price.
    void TopUp() {
        for (const Cell& cell : cells_)
            if (cell.crop >= 0) return;
        int cheapest = std::numeric_limits<int>::max();
        for (const CropContent* kind : Farm().kinds) cheapest = std::min(cheapest, kind->price);
        if (money_ < cheapest) money_ = cheapest;
    }
    void Pay() {
        for (auto it = pending_.begin(); it != pending_.end();) {
            if (it->first <= now_ + 1e-9) {
                if (result_.firstRewardSeconds < 0) result_.firstRewardSeconds = now_;
                Credit(it->second);
                it = pending_.erase(it);
            } else {
                ++it;
            }
        }
    }

    float Speed() const { return Effect("CookingSpeedUpgrade", 1); }
    float EarningsMultiplier() const { return Effect("EarningsUpgrade", 1); }
    float Bonus(const CropContent& kind) const {
        return Effect("FullPlotBonusUpgrade", kind.bonusMultiplier);
    }
    float Effect(const std::string& type, float fallback) const {
        for (std::size_t i = 0; i < content_.upgrades.size(); ++i)
            if (content_.upgrades[i].type == type)
                return TierValue(content_.upgrades[i], tiers_[i]);
        return fallback;
    }
    int HarvestAmount(const Crop& crop) const {
        return ItemObject::HarvestAmountFor(crop.multiplier, crop.earning);
    }

    // --- the day's orders ---------------------------------------------------------------------
    int OpenCells() const {
        int open = 0;
        for (const Cell& cell : cells_) open += cell.open;
        return std::max(open, 9);
    }
    void CountOrders(DailyOrder::Kind kind, const std::string& crop, std::int64_t amount) {
        for (DailyOrder& order : orders_) {
            if (order.done || order.kind != kind ||
                (kind == DailyOrder::Kind::Harvest && order.crop != crop))
                continue;
            order.progress = std::min(order.target, order.progress + amount);
            if (order.progress < order.target) continue;
            order.done = true;
            Credit(order.reward);
            Note(MilestoneKind::Order, DailyOrders::Describe(order) + " done");
        }
    }

    // --- one look at the field -----------------------------------------------------------------
    void Look() {
        NoteAffordableCuts();
        Harvest();
        Buy();
        Plant();
        NoteAffordableCuts();
    }

    void Act(Action::Type type, std::string name = {}, int row = 0, int column = 0) {
        result_.actions.push_back({now_, type, std::move(name), row, column});
    }
    void Note(MilestoneKind kind, std::string what) {
        result_.milestones.push_back({now_, kind, std::move(what)});
    }

    void NoteAffordableCuts() {
        for (const CropContent* kind : Farm().kinds)
            if (money_ >= kind->price && announced_.insert(kind->name).second)
                Note(MilestoneKind::Cut, kind->name + " affordable");
    }

    void Harvest() {
        for (std::size_t i = 0; i < crops_.size(); ++i) {
            Crop& crop = crops_[i];
            if (crop.gone || crop.ripeAt > now_ + 1e-9) continue;
            Act(Action::Type::PressCell, {}, crop.row, crop.column);
            selected_.clear();  // a press on a ripe crop takes up the tongs
            crop.gone = true;
            ++harvestsThisSession_;
            for (int c : crop.cells) cells_[static_cast<std::size_t>(c)].crop = -1;
            pending_.push_back({now_ + options_.paymentDelay, HarvestAmount(crop)});
            CountOrders(DailyOrder::Kind::Harvest, crop.kind->name, 1);
            CountOrders(DailyOrder::Kind::Earn, crop.kind->name, HarvestAmount(crop));
        }
    }

    // The cheapest tier on offer among the upgrades, or -1.
    int CheapestTier(int& price) const {
        int best = -1;
        for (std::size_t i = 0; i < content_.upgrades.size(); ++i) {
            const auto& tiers = content_.upgrades[i].tiers;
            if (tiers_[i] + 1 >= static_cast<int>(tiers.size())) continue;
            int p = tiers[static_cast<std::size_t>(tiers_[i] + 1)].price;
            if (best < 0 || p < price) best = static_cast<int>(i), price = p;
        }
        return best;
    }

    // What the field earns a second now: every open cell at the best rate the player plants.
    double IncomeNow() const {
        double best = 0;
        for (const CropContent* kind : Farm().kinds) best = std::max(best, RateNow(*kind));
        int open = 0;
        for (const Cell& cell : cells_) open += cell.open;
        return best * open;
    }

    // The payback player's choice: true when the next plot pays its price back sooner than the
    // cheapest tier would. A plot adds its cells at the best rate; a tier adds its share of the
    // field's income (its value over the owned one's, less one).
    bool PlotPaysBackSooner() {
        int tierPrice = 0;
        const int tier = CheapestTier(tierPrice);
        if (AllPlotsBought()) return false;
        if (tier < 0) return true;
        const int plotPrice = Grid().prices[static_cast<std::size_t>(nextPlot_)];
        int cells = 0;
        for (const Cell& cell : cells_) cells += cell.plot == nextPlot_;
        double best = 0;
        for (const CropContent* kind : Farm().kinds) best = std::max(best, RateNow(*kind));
        const double plotGain = std::max(1e-9, best * cells);
        const UpgradeContent& u = content_.upgrades[static_cast<std::size_t>(tier)];
        const double gainShare =
            TierValue(u, tiers_[static_cast<std::size_t>(tier)] + 1) /
                std::max(0.001f, TierValue(u, tiers_[static_cast<std::size_t>(tier)])) -
            1;
        const double tierGain = std::max(1e-9, IncomeNow() * gainShare);
        return plotPrice / plotGain <= tierPrice / tierGain;
    }

    void Buy() {
        for (bool bought = true; bought;) {
            bought = false;
            bool plotFirst = options_.strategy != Strategy::UpgradesFirst;
            if (options_.strategy == Strategy::PaybackFirst) {
                // Saves up for the better of the two rather than taking the other meanwhile.
                plotFirst = PlotPaysBackSooner();
                if (!plotFirst && BuyTier(true)) {
                    bought = true;
                    continue;
                }
                if (!plotFirst) return;
            }
            if (!plotFirst && BuyTier(false)) {
                bought = true;
                continue;
            }
            if (!AllPlotsBought()) {
                const int price = Grid().prices[static_cast<std::size_t>(nextPlot_)];
                if (money_ >= price) {
                    Act(Action::Type::BuyPlot);
                    Spend(price);
                    for (Cell& cell : cells_)
                        if (cell.plot == nextPlot_) cell.open = true;
                    Note(MilestoneKind::Plot,
                         Farm().level->levelName + " plot " + std::to_string(nextPlot_ + 1));
                    ++nextPlot_;
                    SkipOpenPlots();
                    bought = true;
                    if (AllPlotsBought()) FarmBoughtUp();
                    if (continueAt_ >= 0 || result_.gameDoneSeconds >= 0) return;
                    continue;
                }
            }
            if (options_.strategy == Strategy::PaybackFirst) return;  // the plot was the better
            if (BuyTier(false)) bought = true;
        }
    }

    // Buys the cheapest tier when the money reaches; true when it did.
    bool BuyTier(bool /*payback*/) {
        int bestPrice = 0;
        const int best = CheapestTier(bestPrice);
        if (best < 0 || money_ < bestPrice) return false;
        const UpgradeContent& u = content_.upgrades[static_cast<std::size_t>(best)];
        Act(Action::Type::BuyUpgrade, u.type);
        Spend(bestPrice);
        ++tiers_[static_cast<std::size_t>(best)];
        Note(MilestoneKind::Upgrade,
             u.type + " tier " + std::to_string(tiers_[static_cast<std::size_t>(best)]));
        CheckGameDone();
        return true;
    }

    void FarmBoughtUp() {
        const LevelContent& level = *Farm().level;
        if (level.endless && result_.franchiseSeconds < 0) {
            result_.franchiseSeconds = now_;
            Note(MilestoneKind::FarmFinished, level.levelName + " bought up: a new franchise");
        }
        if (!level.endless) {
            Note(MilestoneKind::FarmFinished, level.levelName + " finished");
            if (!LastFarm()) {
                continueAt_ = now_ + options_.winScreenSeconds + 1;  // the screen, then the fade
                Act(Action::Type::Continue);
                result_.actions.back().seconds = now_ + options_.winScreenSeconds;
            }
        }
        CheckGameDone();
    }

    // Nothing left to buy: the last farm bought up and every tier owned.
    void CheckGameDone() {
        if (!LastFarm() || !AllPlotsBought() || result_.gameDoneSeconds >= 0) return;
        for (std::size_t i = 0; i < content_.upgrades.size(); ++i)
            if (tiers_[i] + 1 < static_cast<int>(content_.upgrades[i].tiers.size())) return;
        result_.gameDoneSeconds = now_;
        Note(MilestoneKind::GameDone, "everything bought");
    }

    // --- planting --------------------------------------------------------------------------------
    bool Fits(const CropContent& kind, int row, int column, int plot) const {
        const GridContent& grid = Grid();
        if (row + kind.size.Row > grid.rows || column + kind.size.Column > grid.columns)
            return false;
        for (int r = row; r < row + kind.size.Row; ++r)
            for (int c = column; c < column + kind.size.Column; ++c) {
                const Cell& cell = cells_[static_cast<std::size_t>(CellAt(r, c))];
                if (!cell.open || cell.crop >= 0 || cell.plot != plot) return false;
            }
        return true;
    }

    double RateNow(const CropContent& kind) const {
        const double earning = UpgradeEffects::EarningAt(kind.earning, EarningsMultiplier());
        const double paid = ItemObject::HarvestAmountFor(Bonus(kind), static_cast<int>(earning));
        const double cells = kind.size.Row * kind.size.Column;
        const double time =
            std::max(0.001f, UpgradeEffects::GrowingTimeAt(kind.growingTime, Speed()));
        // A cut ripe before the player looks again waits for that look.
        return (paid - kind.price) / (cells * std::max(time, LookInterval()));
    }

    // How long the player's eye is away between two looks at the field.
    double LookInterval() const {
        if (options_.strategy == Strategy::Glancer) return kGlanceSeconds;
        if (options_.strategy == Strategy::Slow) return options_.slowCheckSeconds;
        return 0;
    }

    void PlantAt(const CropContent& kind, int row, int column) {
        if (selected_ != kind.name) {
            Act(Action::Type::Select, kind.name);
            selected_ = kind.name;
        }
        Act(Action::Type::PressCell, {}, row, column);
        // The price is paid before the crop's cells fill, so a field that was empty is topped
        // up as if it still were.
        Spend(kind.price);
        Crop crop;
        crop.kind = &kind;
        crop.row = row;
        crop.column = column;
        crop.ripeAt = now_ + UpgradeEffects::GrowingTimeAt(kind.growingTime, Speed());
        crop.earning = UpgradeEffects::EarningAt(kind.earning, EarningsMultiplier());
        const int index = static_cast<int>(crops_.size());
        int plot = 0;
        for (int r = row; r < row + kind.size.Row; ++r)
            for (int c = column; c < column + kind.size.Column; ++c) {
                crop.cells.push_back(CellAt(r, c));
                Cell& cell = cells_[static_cast<std::size_t>(CellAt(r, c))];
                cell.crop = index;
                plot = cell.plot;
            }
        crops_.push_back(crop);
        SetBonusIfFull(plot);
    }

    // A plot whose every cell is filled gives each of its crops the bonus, as it is now.
    void SetBonusIfFull(int plot) {
        for (const Cell& cell : cells_)
            if (cell.plot == plot && cell.crop < 0) return;
        for (const Cell& cell : cells_)
            if (cell.plot == plot) {
                Crop& crop = crops_[static_cast<std::size_t>(cell.crop)];
                crop.multiplier = Bonus(*crop.kind);
            }
        CountOrders(DailyOrder::Kind::Fill, {}, 1);
    }

    void Plant() {
        if (options_.strategy == Strategy::Newest) {
            PlantNewest();
            return;
        }
        std::vector<const CropContent*> ranked = Farm().kinds;
        // One who looks in only now and then has a use for the slow cut too.
        if (LookInterval() > 0 && Farm().slow) ranked.push_back(Farm().slow);
        std::stable_sort(ranked.begin(), ranked.end(),
                         [&](const auto* a, const auto* b) { return RateNow(*a) > RateNow(*b); });
        const GridContent& grid = Grid();
        for (std::size_t p = 0; p < grid.plots.size(); ++p) {
            for (Coord c : grid.plots[p].cells) {
                const Cell& cell = cells_[static_cast<std::size_t>(CellAt(c.Row, c.Column))];
                if (!cell.open || cell.crop >= 0) continue;
                bool first = true;
                for (const CropContent* kind : ranked) {
                    if (!Fits(*kind, c.Row, c.Column, static_cast<int>(p))) continue;
                    if (money_ >= kind->price) {
                        if (first) ++firstChoices_[kind->name];
                        PlantAt(*kind, c.Row, c.Column);
                        break;
                    }
                    first = false;
                }
            }
        }
    }

    void PlantNewest() {
        const auto& kinds = Farm().kinds;
        const GridContent& grid = Grid();
        for (auto it = kinds.rbegin(); it != kinds.rend(); ++it) {
            const CropContent& kind = **it;
            if (money_ < kind.price) continue;
            bool planted = false;
            for (std::size_t p = 0; p < grid.plots.size(); ++p)
                for (Coord c : grid.plots[p].cells)
                    if (money_ >= kind.price && Fits(kind, c.Row, c.Column, static_cast<int>(p))) {
                        ++firstChoices_[kind.name];
                        PlantAt(kind, c.Row, c.Column);
                        planted = true;
                    }
            // The newest cut it can pay for, wherever it fits; nothing else is planted.
            if (planted || money_ >= kind.price) return;
        }
    }

    const GameContent& content_;
    Options options_;
    std::vector<FarmLayout> farms_;
    std::vector<DailyOrders::Farm> orderFarms_;
    std::vector<DailyOrder> orders_;
    int farmIndex_ = 0;
    std::vector<Cell> cells_;
    std::vector<Crop> crops_;
    int nextPlot_ = 0;
    std::int64_t money_ = 0;
    std::vector<int> tiers_;
    std::vector<std::pair<double, int>> pending_;
    std::set<std::string> announced_;
    std::map<std::string, int> firstChoices_;
    std::string selected_;
    double now_ = 0;
    double continueAt_ = -1;
    int harvestsThisSession_ = 0;
    int level_ = 0;  // the record's level index
    Result result_;
};

}  // namespace

Summary Summarize(const Result& result) {
    Summary s;
    auto minutes = [](double seconds) { return seconds < 0 ? -1 : seconds / 60; };
    s.firstReward = minutes(result.firstRewardSeconds);
    s.everything = minutes(result.gameDoneSeconds);
    s.franchise = minutes(result.franchiseSeconds);
    double last = 0;
    for (const Milestone& m : result.milestones) {
        if (m.kind == MilestoneKind::Plot && s.firstPlot < 0) s.firstPlot = m.seconds / 60;
        if (m.kind == MilestoneKind::FarmFinished && s.firstFarm < 0) s.firstFarm = m.seconds / 60;
        if (m.kind == MilestoneKind::SessionEnd) continue;
        if ((m.seconds - last) / 60 > s.longestGap) {
            s.longestGap = (m.seconds - last) / 60;
            s.longestGapFrom = last / 60;
        }
        last = m.seconds;
    }
    for (const Result::Session& session : result.sessions) {
        s.sessionsWithoutHarvest += session.harvests == 0;
        s.sessionsWithoutPurchase += session.purchases == 0;
    }
    return s;
}

const char* StrategyName(Strategy strategy) {
    switch (strategy) {
        case Strategy::Efficient:
            return "efficient";
        case Strategy::Newest:
            return "newest cut";
        case Strategy::Slow:
            return "slow";
        case Strategy::UpgradesFirst:
            return "upgrades first";
        case Strategy::PaybackFirst:
            return "payback first";
        case Strategy::Glancer:
            return "every 5 min";
        case Strategy::Away:
            return "away";
    }
    return "?";
}

Result Simulate(const GameContent& content, const Options& options) {
    return Player(content, options).Play();
}

double ProfitRate(const CropContent& crop, bool fullPlot, const GameContent& content) {
    float bonus = crop.bonusMultiplier;
    for (const UpgradeContent& u : content.upgrades)
        if (u.type == "FullPlotBonusUpgrade") bonus = u.tiers.front().value;
    const double paid = ItemObject::HarvestAmountFor(fullPlot ? bonus : 1.0f, crop.earning);
    const double cells = crop.size.Row * crop.size.Column;
    return (paid - crop.price) / (cells * std::max(1, crop.growingTime));
}

std::string PlayScriptFor(const Result& result, double paymentDelay) {
    std::string script;
    double clock = 0;
    char line[64];
    for (const Action& a : result.actions) {
        if (a.seconds > clock + 1e-6) {
            std::snprintf(line, sizeof line, "wait %.3f\n", a.seconds - clock);
            script += line;
            clock = a.seconds;
        }
        switch (a.type) {
            case Action::Type::Select:
                script += "select " + a.name + "\n";
                break;
            case Action::Type::PressCell:
                script +=
                    "press-cell " + std::to_string(a.row) + "," + std::to_string(a.column) + "\n";
                break;
            case Action::Type::BuyPlot:
                script += "buy-plot\n";
                break;
            case Action::Type::BuyUpgrade:
                script += "tap-ui UpgradesButton\nwait 1\ntap-ui Buy" + a.name +
                          "\ntap-ui CloseUpgrades\nwait 1\n";
                break;
            case Action::Type::Continue:
                script += "tap-ui ContinueButton\n";
                break;
        }
    }
    std::snprintf(line, sizeof line, "wait %.3f\nquit\n", paymentDelay + 2);
    return script + line;
}

}  // namespace gf::economy
