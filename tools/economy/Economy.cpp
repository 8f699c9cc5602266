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
        FarmLayout farm{level, {}};
        for (const CropContent& crop : content.crops)
            // The players here stay at the grill; a cut for time away is not theirs to plant.
            if (!crop.slow &&
                (level->crops.empty() || std::find(level->crops.begin(), level->crops.end(),
                                                   crop.name) != level->crops.end()))
                farm.kinds.push_back(&crop);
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
            nextLook =
                options_.strategy == Strategy::Slow ? nextLook + options_.slowCheckSeconds : now_;
        }
        for (const auto& [at, amount] : pending_) Credit(amount);
        pending_.clear();
        result_.money = static_cast<int>(money_);
        for (const auto& [name, count] : firstChoices_)
            result_.firstChoices.push_back({name, count});
        return result_;
    }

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
            for (int c : crop.cells) cells_[static_cast<std::size_t>(c)].crop = -1;
            pending_.push_back({now_ + options_.paymentDelay, HarvestAmount(crop)});
            CountOrders(DailyOrder::Kind::Harvest, crop.kind->name, 1);
            CountOrders(DailyOrder::Kind::Earn, crop.kind->name, HarvestAmount(crop));
        }
    }

    void Buy() {
        for (bool bought = true; bought;) {
            bought = false;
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
            // The cheapest tier on offer among the upgrades.
            int best = -1, bestPrice = 0;
            for (std::size_t i = 0; i < content_.upgrades.size(); ++i) {
                const auto& tiers = content_.upgrades[i].tiers;
                if (tiers_[i] + 1 >= static_cast<int>(tiers.size())) continue;
                int price = tiers[static_cast<std::size_t>(tiers_[i] + 1)].price;
                if (best < 0 || price < bestPrice) best = static_cast<int>(i), bestPrice = price;
            }
            if (best >= 0 && money_ >= bestPrice) {
                const UpgradeContent& u = content_.upgrades[static_cast<std::size_t>(best)];
                Act(Action::Type::BuyUpgrade, u.type);
                Spend(bestPrice);
                ++tiers_[static_cast<std::size_t>(best)];
                Note(MilestoneKind::Upgrade,
                     u.type + " tier " + std::to_string(tiers_[static_cast<std::size_t>(best)]));
                bought = true;
                CheckGameDone();
            }
        }
    }

    void FarmBoughtUp() {
        const LevelContent& level = *Farm().level;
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
        return (paid - kind.price) / (cells * time);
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
    Result result_;
};

}  // namespace

const char* StrategyName(Strategy strategy) {
    switch (strategy) {
        case Strategy::Efficient:
            return "efficient";
        case Strategy::Newest:
            return "newest cut";
        case Strategy::Slow:
            return "slow";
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
