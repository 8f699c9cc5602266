#include "Economy.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <limits>
#include <map>
#include <set>

#include "assembly/OrderFarms.h"
#include "crops/ItemObject.h"
#include "flow/DailyOrders.h"
#include "upgrades/UpgradeEffects.h"
#include "upgrades/Yard.h"

namespace gf::economy {

namespace {

// --- the table of contents of this file -------------------------------------------------------
// Farm and Player: the state of one game. Player::Look is one look at the field: harvest what
// is ripe, buy what the player's strategy buys, plant the free cells. Every action takes the
// frames it takes in the game, and the clock runs on while it does.

constexpr double kFps = 60;
constexpr long long kTapFrames = 2;  // press, release
// The planting or the harvest of a crop is seen by the game a frame or two after its time has
// run out: the player presses a little later, never too early.
constexpr long long kRipeMarginFrames = 2;

long long Frames(double seconds) {
    return static_cast<long long>(std::ceil(seconds * kFps - 1e-9));
}
double Seconds(long long frames) {
    return static_cast<double>(frames) / kFps;
}

struct Cell {
    int plot = 0;
    bool open = false;
    int crop = -1;  // index into Player::crops, or -1
};

struct Crop {
    const CropContent* kind = nullptr;
    int row = 0, column = 0;
    std::vector<int> cells;
    long long ripeFrame = 0;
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
            // A cut for time away is kept apart from the short ones.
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
        if (options_.strategy == Strategy::Away) {
            PlayAway();
        } else {
            PlayOpen(Frames(options_.untilSeconds),
                     options_.stopActingAt < 0 ? -1 : Frames(options_.stopActingAt));
            SampleMoney();  // and at the end
        }
        CreditAll();
        result_.money = static_cast<int>(money_);
        for (const auto& [name, count] : firstChoices_)
            result_.firstChoices.push_back({name, count});
        for (const auto& [name, count] : mainChoices_) result_.mainChoices.push_back({name, count});
        return result_;
    }

  private:
    // --- the clock -------------------------------------------------------------------------------
    // Runs the game to `target`: the coins on their way arrive, a farm's win screen gives way
    // to the next farm.
    void AdvanceTo(long long target) {
        for (;;) {
            long long next = target + 1;
            if (!pending_.empty()) next = std::min(next, pending_.front().first);
            if (moveOnFrame_ >= 0) next = std::min(next, moveOnFrame_);
            if (next > target) break;
            frame_ = std::max(frame_, next);
            if (!pending_.empty() && pending_.front().first <= frame_) {
                const int amount = pending_.front().second;
                pending_.pop_front();
                Credit(amount);
                if (!rewarded_) {
                    rewarded_ = true;
                    Note(MilestoneKind::Reward, "first harvest paid");
                }
            } else {
                MoveOn();
            }
        }
        frame_ = std::max(frame_, target);
    }
    void CreditAll() {
        while (!pending_.empty()) {
            Credit(pending_.front().second);
            pending_.pop_front();
        }
    }
    double Now() const { return Seconds(frame_); }

    // Plays with the game open until `until` (a frame), or everything is bought. From
    // `stopActing` on (if not -1) the player only waits for the coins on their way.
    void PlayOpen(long long until, long long stopActing) {
        const long long every = Frames(
            options_.strategy == Strategy::Looker ? options_.lookerSeconds : options_.lookSeconds);
        long long nextLook = std::max(frame_, Frames(0.5));  // the field is on screen
        while (frame_ < until && (result_.gameDoneSeconds < 0 || options_.keepPlaying)) {
            AdvanceTo(std::min(nextLook, until));
            if (frame_ >= until) break;
            if (stopActing >= 0 && frame_ >= stopActing) {
                if (!pending_.empty()) AdvanceTo(pending_.back().first);
                break;
            }
            if (moveOnFrame_ < 0) Look();
            SampleMoney();
            result_.frames = frame_;
            nextLook = std::max(frame_, nextLook + every);
        }
    }

    // Three short sessions a day. Between them the game is closed: what was in flight was
    // paid on quitting, and every growing crop cooks on for the time away, up to the cap.
    void PlayAway() {
        double closedAt = -1;  // wall-clock seconds
        for (int day = 0; day < options_.days && result_.franchiseSeconds < 0; ++day)
            for (double hour : options_.sessionHours) {
                const double openAt = day * 86400.0 + hour * 3600;
                if (closedAt >= 0) {
                    const long long away =
                        Frames(std::min(openAt - closedAt, options_.awayCapSeconds));
                    for (Crop& crop : crops_)
                        if (!crop.gone) crop.ripeFrame = std::max(frame_, crop.ripeFrame - away);
                }
                NewDay(static_cast<std::int64_t>(day));
                Session session;
                for (const Crop& crop : crops_)
                    session.ripeAtStart += !crop.gone && crop.ripeFrame <= frame_;
                const int boughtBefore = bought_;
                const long long end = frame_ + Frames(options_.sessionSeconds);
                noPlantingFrom_ = end - Frames(options_.leavingSeconds);
                PlayOpen(end, -1);
                noPlantingFrom_ = -1;
                if (moveOnFrame_ >= 0) AdvanceTo(moveOnFrame_);  // the win screen continued
                CreditAll();
                // Leaving: what is ripe comes in, what it buys is bought, and the free cells
                // get the farm's slow cut, then the short cuts where it does not fit.
                Harvest();
                CreditAll();
                Buy();
                if (moveOnFrame_ >= 0) AdvanceTo(moveOnFrame_);
                // Until the next session (the first of the next day after the last).
                const std::size_t next =
                    static_cast<std::size_t>(session_ + 1) % options_.sessionHours.size();
                const double nextOpen =
                    (day + (next == 0 ? 1 : 0)) * 86400.0 + options_.sessionHours[next] * 3600;
                session.slowPlanted = PlantSlow(std::min(
                    nextOpen - (openAt + options_.sessionSeconds), options_.awayCapSeconds));
                Plant();
                CreditAll();
                session.bought = bought_ - boughtBefore;
                result_.sessions.push_back(session);
                closedAt = openAt + options_.sessionSeconds;
                ++session_;
                if (result_.franchiseSeconds >= 0) break;
            }
    }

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
        firstLive_ = 0;
        nextPlot_ = 0;
        SkipOpenPlots();
        plan_ = -3;
        // The game makes the day's orders as the level changes, with the new farm's money and
        // the old farm's cells already cleared (sized for the home plot).
        if (ordersDay_ < 0 && level_ >= DailyOrders::kFirstLevel) MakeOrders(options_.day, 0);
        result_.farms.push_back({Farm().level->levelName, Now(), -1});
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
        moveOnFrame_ = -1;
        // Leaving pays what is ripe; what still cooks stays behind.
        std::int64_t ripe = 0;
        for (Crop& crop : crops_)
            if (!crop.gone && crop.ripeFrame <= frame_) ripe += HarvestAmount(crop);
        if (ripe > 0) Credit(ripe);
        ++level_;
        // Each new farm starts with its level's money, before the level's change is announced.
        if (!content_.moneyPerLevel.empty()) {
            const std::size_t i = std::min<std::size_t>(static_cast<std::size_t>(level_),
                                                        content_.moneyPerLevel.size() - 1);
            Credit(content_.moneyPerLevel[i]);
        }
        EnterFarm((farmIndex_ + 1) % static_cast<int>(farms_.size()));
        selected_.clear();
    }

    // --- the day's orders ------------------------------------------------------------------------
    void MakeOrders(std::int64_t day, int openCells) {
        if (!options_.orders || orderFarms_.empty()) return;
        streak_ = ordersDay_ == day - 1 ? std::min(streak_ + 1, DailyOrders::kLongestStreak) : 1;
        ordersDay_ = day;
        orders_ = DailyOrders::MakeOrders(
            orderFarms_[static_cast<std::size_t>(level_) % orderFarms_.size()],
            std::max(openCells, 9), money_, day, streak_);
    }
    // The away player's session on day `day` from the first: a new day's orders.
    void NewDay(std::int64_t day) {
        if (ordersDay_ < 0 || ordersDay_ >= options_.day + day) return;
        int open = 0;
        for (const Cell& cell : cells_) open += cell.open;
        MakeOrders(options_.day + day, open);
    }
    void CountOrders(DailyOrder::Kind kind, const std::string& crop, std::int64_t amount) {
        if (amount <= 0) return;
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

    // --- money ---------------------------------------------------------------------------------
    void Credit(std::int64_t amount) {
        money_ = std::min<std::int64_t>(money_ + amount, std::numeric_limits<std::int32_t>::max());
        result_.mostMoney = std::max(result_.mostMoney, money_);
        TopUp();
    }
    void SampleMoney() {
        if (options_.curveSeconds <= 0) return;
        while (Now() >= nextSample_) {
            result_.moneyCurve.push_back({nextSample_, money_});
            nextSample_ += options_.curveSeconds;
        }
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

    // --- one look at the field -----------------------------------------------------------------
    void Look() {
        NoteAffordableCuts();
        Harvest();
        Buy();
        if (moveOnFrame_ < 0 && (noPlantingFrom_ < 0 || frame_ < noPlantingFrom_)) Plant();
        NoteAffordableCuts();
    }

    // Records the action and lets the clock run through it.
    void Do(Action::Type type, long long frames, std::string name = {}, int row = 0,
            int column = 0) {
        result_.actions.push_back({frame_, type, std::move(name), row, column});
        AdvanceTo(frame_ + frames);
    }
    void Note(MilestoneKind kind, std::string what) {
        result_.milestones.push_back({Now(), kind, std::move(what), session_});
    }

    void NoteAffordableCuts() {
        for (const CropContent* kind : Farm().kinds)
            if (money_ >= kind->price && announced_.insert(kind->name).second)
                Note(MilestoneKind::Cut, kind->name + " affordable");
    }

    void Harvest() {
        for (std::size_t i = firstLive_; i < crops_.size(); ++i) {
            Crop& crop = crops_[i];
            if (crop.gone || crop.ripeFrame > frame_) continue;
            selected_.clear();  // a press on a ripe crop takes up the tongs
            crop.gone = true;
            for (int c : crop.cells) cells_[static_cast<std::size_t>(c)].crop = -1;
            pending_.push_back({frame_ + Frames(options_.coinFlightSeconds), HarvestAmount(crop)});
            CountOrders(DailyOrder::Kind::Harvest, crop.kind->name, 1);
            CountOrders(DailyOrder::Kind::Earn, crop.kind->name, HarvestAmount(crop));
            Do(Action::Type::PressCell, kTapFrames, {}, crop.row, crop.column);
        }
        // Hours of play plant thousands of crops: the harvested ones before the first still
        // on the field are never looked at again.
        while (firstLive_ < crops_.size() && crops_[firstLive_].gone) ++firstLive_;
    }

    // --- buying --------------------------------------------------------------------------------
    // What the player saves for: the next plot (-1) or an upgrade's next tier (its index);
    // -2 when nothing is left.
    int Target() {
        const bool plot = !AllPlotsBought();
        int cheapest = -2, cheapestPrice = 0;
        for (std::size_t i = 0; i < content_.upgrades.size(); ++i) {
            const int price = TierPrice(static_cast<int>(i));
            if (price >= 0 && (cheapest < 0 || price < cheapestPrice))
                cheapest = static_cast<int>(i), cheapestPrice = price;
        }
        switch (options_.strategy) {
            case Strategy::PlotsFirst:
                return plot ? -1 : cheapest;
            case Strategy::UpgradesFirst:
                if (plot && (cheapest < 0 || PlotPrice() < cheapestPrice)) return -1;
                return cheapest;
            default:
                if (plan_ == -3) plan_ = PaybackTarget();
                return plan_;
        }
    }
    int PlotPrice() const { return Grid().prices[static_cast<std::size_t>(nextPlot_)]; }
    int TierPrice(int upgrade) const {
        const auto& tiers = content_.upgrades[static_cast<std::size_t>(upgrade)].tiers;
        const int tier = tiers_[static_cast<std::size_t>(upgrade)] + 1;
        return tier < static_cast<int>(tiers.size()) ? tiers[static_cast<std::size_t>(tier)].price
                                                     : -1;
    }

    // The plot or tier with the shortest payback: its price over the income it adds, the
    // field's income being what its open plots earn a second, each planted at its best.
    int PaybackTarget() {
        const double income = Income();
        int best = -2;
        double bestPayback = std::numeric_limits<double>::max();
        if (!AllPlotsBought()) {
            const double gain = BestFill(nextPlot_).rate;
            best = -1;
            bestPayback = gain > 0 ? PlotPrice() / gain : bestPayback;
        }
        for (std::size_t i = 0; i < content_.upgrades.size(); ++i) {
            const int price = TierPrice(static_cast<int>(i));
            if (price < 0) continue;
            ++tiers_[i];
            const double gain = Income() - income;
            --tiers_[i];
            const double payback = gain > 0 ? price / gain : std::numeric_limits<double>::max() / 2;
            if (best == -2 || payback < bestPayback)
                best = static_cast<int>(i), bestPayback = payback;
        }
        return best;
    }
    double Income() const {
        double income = 0;
        const GridContent& grid = Grid();
        for (std::size_t p = 0; p < grid.plots.size(); ++p)
            if (cells_[static_cast<std::size_t>(
                           CellAt(grid.plots[p].cells[0].Row, grid.plots[p].cells[0].Column))]
                    .open)
                income += BestFill(static_cast<int>(p)).rate;
        return income;
    }

    void Buy() {
        for (;;) {
            const int target = Target();
            if (target == -2) {
                if (result_.gameDoneSeconds >= 0) BuyDecorations();
                return;
            }
            if (target == -1) {
                const int price = PlotPrice();
                if (money_ < price) return;
                // The next plot's tag comes up a moment after a plot is bought.
                if (lastPlotFrame_ >= 0 &&
                    frame_ < lastPlotFrame_ + Frames(options_.plotTagSeconds))
                    return;
                lastPlotFrame_ = frame_;
                Do(Action::Type::BuyPlot, kTapFrames);
                Spend(price);
                for (Cell& cell : cells_)
                    if (cell.plot == nextPlot_) cell.open = true;
                Note(MilestoneKind::Plot,
                     Farm().level->levelName + " plot " + std::to_string(nextPlot_ + 1));
                ++nextPlot_;
                SkipOpenPlots();
                Bought();
                if (AllPlotsBought()) FarmBoughtUp();
                if (moveOnFrame_ >= 0 || result_.gameDoneSeconds >= 0) return;
            } else {
                const int price = TierPrice(target);
                if (money_ < price) return;
                const std::size_t i = static_cast<std::size_t>(target);
                const UpgradeContent& u = content_.upgrades[i];
                // The panel slides in, the tier is bought, the panel slides out.
                const long long slide = Frames(options_.panelSlideSeconds);
                Do(Action::Type::BuyUpgrade, kTapFrames + slide + kTapFrames, u.type);
                Spend(price);
                ++tiers_[i];
                Note(MilestoneKind::Upgrade, u.type + " tier " + std::to_string(tiers_[i]));
                Bought();
                AdvanceTo(frame_ + kTapFrames + slide);
                CheckGameDone();
                if (result_.gameDoneSeconds >= 0) return;
            }
        }
    }
    void Bought() {
        ++bought_;
        plan_ = -3;
    }

    // With nothing else left to buy, the money goes on the yard: the cheapest decoration the
    // money reaches, again and again (the one-off ones first, as they are cheaper).
    void BuyDecorations() {
        if (!options_.decorations) return;
        decorations_.resize(content_.decorations.size(), 0);
        for (;;) {
            int cheapest = -1;
            std::int32_t cheapestPrice = 0;
            for (std::size_t i = 0; i < content_.decorations.size(); ++i) {
                const DecorationContent& d = content_.decorations[i];
                const bool again = d.priceGrowth > 1;
                if (!again && decorations_[i] > 0) continue;
                const std::int32_t price =
                    Yard::PriceAfter(d.price, again ? d.priceGrowth : 0, decorations_[i]);
                if (cheapest < 0 || price < cheapestPrice)
                    cheapest = static_cast<int>(i), cheapestPrice = price;
            }
            if (cheapest < 0 || money_ < cheapestPrice) return;
            const DecorationContent& d = content_.decorations[static_cast<std::size_t>(cheapest)];
            // The panel slides in, its yard tab, the decoration, the panel slides out.
            const long long slide = Frames(options_.panelSlideSeconds);
            Do(Action::Type::BuyDecoration, 2 * kTapFrames + slide + kTapFrames, d.name);
            Spend(cheapestPrice);
            ++decorations_[static_cast<std::size_t>(cheapest)];
            ++result_.decorationsBought;
            result_.spentOnDecorations += cheapestPrice;
            Note(MilestoneKind::Decoration,
                 d.name + " " + std::to_string(decorations_[static_cast<std::size_t>(cheapest)]));
            AdvanceTo(frame_ + kTapFrames + slide);
        }
    }

    void FarmBoughtUp() {
        const LevelContent& level = *Farm().level;
        if (!level.endless) {
            Note(MilestoneKind::FarmFinished, level.levelName + " finished");
            result_.farms.back().finishedSeconds = Now();
            if (!LastFarm()) {
                // The win screen, the continue, the fade into the next farm.
                const long long saved = frame_;
                frame_ += Frames(options_.winScreenSeconds);
                result_.actions.push_back({frame_, Action::Type::Continue, {}, 0, 0});
                moveOnFrame_ = frame_ + kTapFrames + Frames(options_.fadeSeconds);
                frame_ = saved;
            }
        } else {
            Note(MilestoneKind::FarmFinished, level.levelName + " bought up");
        }
        CheckGameDone();
    }

    // Nothing left to buy: the last farm bought up and every tier owned, when a new franchise
    // is on offer.
    void CheckGameDone() {
        if (!LastFarm() || !AllPlotsBought() || result_.gameDoneSeconds >= 0) return;
        for (std::size_t i = 0; i < content_.upgrades.size(); ++i)
            if (TierPrice(static_cast<int>(i)) >= 0) return;
        result_.gameDoneSeconds = result_.franchiseSeconds = Now();
        result_.franchiseSession = session_;
        Note(MilestoneKind::GameDone, "everything bought: a new franchise");
    }

    // --- planting --------------------------------------------------------------------------------
    bool FitsIn(const std::vector<char>& taken, const CropContent& kind, int row, int column,
                int plot) const {
        const GridContent& grid = Grid();
        if (row + kind.size.Row > grid.rows || column + kind.size.Column > grid.columns)
            return false;
        for (int r = row; r < row + kind.size.Row; ++r)
            for (int c = column; c < column + kind.size.Column; ++c) {
                const std::size_t i = static_cast<std::size_t>(CellAt(r, c));
                if (taken[i] || cells_[i].plot != plot) return false;
            }
        return true;
    }
    std::vector<char> Taken() const {
        std::vector<char> taken(cells_.size());
        for (std::size_t i = 0; i < cells_.size(); ++i)
            taken[i] = !cells_[i].open || cells_[i].crop >= 0;
        return taken;
    }
    void Take(std::vector<char>& taken, const CropContent& kind, int row, int column) const {
        for (int r = row; r < row + kind.size.Row; ++r)
            for (int c = column; c < column + kind.size.Column; ++c)
                taken[static_cast<std::size_t>(CellAt(r, c))] = 1;
    }

    double Paid(const CropContent& kind) const {
        const int earning = UpgradeEffects::EarningAt(kind.earning, EarningsMultiplier());
        return ItemObject::HarvestAmountFor(Bonus(kind), earning);
    }
    double GrowingSeconds(const CropContent& kind) const {
        return std::max(0.001f, UpgradeEffects::GrowingTimeAt(kind.growingTime, Speed()));
    }
    // Profit a second of one crop on a full plot.
    // A cut ripe between two looks waits for the next one.
    double CropRate(const CropContent& kind) const {
        const double look = LookSeconds();
        const double grown = GrowingSeconds(kind);
        return (Paid(kind) - kind.price) / (look > 0 ? std::ceil(grown / look) * look : grown);
    }
    double LookSeconds() const {
        return options_.strategy == Strategy::Looker ? options_.lookerSeconds : 0;
    }
    double RateNow(const CropContent& kind) const {
        return CropRate(kind) / (kind.size.Row * kind.size.Column);
    }
    std::vector<const CropContent*> Ranked() const {
        std::vector<const CropContent*> ranked = Farm().kinds;
        // One who looks in only now and then has a use for the slow cut too.
        if (LookSeconds() > 0 && Farm().slow) ranked.push_back(Farm().slow);
        std::stable_sort(ranked.begin(), ranked.end(),
                         [&](const auto* a, const auto* b) { return RateNow(*a) > RateNow(*b); });
        return ranked;
    }

    // An empty plot is planted around one main cut: that cut wherever it fits, the best of
    // the others in what is left. The best main cut is the one whose plot earns the most.
    struct Fill {
        const CropContent* main = nullptr;
        double rate = 0;  // profit a second of the whole plot
    };
    Fill BestFill(int plot) const {
        const auto ranked = Ranked();
        const auto& cells = Grid().plots[static_cast<std::size_t>(plot)].cells;
        std::vector<char> empty(cells_.size(), 0);
        Fill best;
        for (const CropContent* main : ranked) {
            std::vector<char> taken = empty;
            double rate = 0;
            for (Coord c : cells) {
                if (taken[static_cast<std::size_t>(CellAt(c.Row, c.Column))]) continue;
                const CropContent* chosen = nullptr;
                if (FitsIn(taken, *main, c.Row, c.Column, plot)) chosen = main;
                for (std::size_t k = 0; !chosen && k < ranked.size(); ++k)
                    if (FitsIn(taken, *ranked[k], c.Row, c.Column, plot)) chosen = ranked[k];
                if (!chosen) continue;
                Take(taken, *chosen, c.Row, c.Column);
                rate += CropRate(*chosen);
            }
            if (!best.main || rate > best.rate) best = {main, rate};
        }
        return best;
    }

    void PlantAt(const CropContent& kind, int row, int column) {
        if (selected_ != kind.name) {
            Do(Action::Type::Select, kTapFrames, kind.name);
            selected_ = kind.name;
        }
        // The price is paid before the crop's cells fill, so a field that was empty is topped
        // up as if it still were.
        const long long at = frame_;
        Spend(kind.price);
        Crop crop;
        crop.kind = &kind;
        crop.row = row;
        crop.column = column;
        crop.ripeFrame = at + Frames(GrowingSeconds(kind)) + kRipeMarginFrames;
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
        Do(Action::Type::PressCell, kTapFrames, {}, row, column);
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

    // The farm's slow cut on every free cell it fits and the money buys; how many went on.
    // Only a cut that is ripe by the time the player is back (`awaySeconds` from now): one that
    // is not would hold its cells through the next session.
    int PlantSlow(double awaySeconds) {
        const CropContent* slow = Farm().slow;
        if (!slow || moveOnFrame_ >= 0 || GrowingSeconds(*slow) > awaySeconds) return 0;
        int planted = 0;
        const GridContent& grid = Grid();
        for (std::size_t p = 0; p < grid.plots.size(); ++p)
            for (Coord c : grid.plots[p].cells) {
                const Cell& cell = cells_[static_cast<std::size_t>(CellAt(c.Row, c.Column))];
                if (!cell.open || cell.crop >= 0 || money_ < slow->price) continue;
                if (!FitsIn(Taken(), *slow, c.Row, c.Column, static_cast<int>(p))) continue;
                PlantAt(*slow, c.Row, c.Column);
                ++planted;
            }
        return planted;
    }

    void Plant() {
        const auto ranked = Ranked();
        const GridContent& grid = Grid();
        for (std::size_t p = 0; p < grid.plots.size(); ++p) {
            const auto& cells = grid.plots[p].cells;
            bool open = false, empty = true;
            for (Coord c : cells) {
                const Cell& cell = cells_[static_cast<std::size_t>(CellAt(c.Row, c.Column))];
                open = open || cell.open;
                empty = empty && cell.crop < 0;
            }
            if (!open) continue;
            std::vector<const CropContent*> order = ranked;
            if (empty) {
                const CropContent* main = BestFill(static_cast<int>(p)).main;
                ++mainChoices_[main->name];
                order.erase(std::find(order.begin(), order.end(), main));
                order.insert(order.begin(), main);
            }
            for (Coord c : cells) {
                if (cells_[static_cast<std::size_t>(CellAt(c.Row, c.Column))].crop >= 0) continue;
                bool first = true;
                for (const CropContent* kind : order) {
                    if (!FitsIn(Taken(), *kind, c.Row, c.Column, static_cast<int>(p))) continue;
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

    const GameContent& content_;
    Options options_;
    std::vector<FarmLayout> farms_;
    std::vector<DailyOrders::Farm> orderFarms_;
    std::vector<DailyOrder> orders_;
    std::int64_t ordersDay_ = -1;  // the day the orders were made for; -1: none yet
    int streak_ = 0;
    int farmIndex_ = 0;
    int level_ = 0;
    std::vector<Cell> cells_;
    std::vector<Crop> crops_;
    std::size_t firstLive_ = 0;
    int nextPlot_ = 0;
    std::int64_t money_ = 0;
    std::vector<int> tiers_;
    std::vector<int> decorations_;  // how many of each the yard holds
    double nextSample_ = 0;
    std::deque<std::pair<long long, int>> pending_;  // coins in flight: frame, amount
    std::set<std::string> announced_;
    std::map<std::string, int> firstChoices_;
    std::map<std::string, int> mainChoices_;
    std::string selected_;
    long long frame_ = 0;
    long long moveOnFrame_ = -1;  // the win screen is up: the next farm comes then
    // The away player's leaving minute: no short cuts go on from then.
    long long noPlantingFrom_ = -1;
    long long lastPlotFrame_ = -1;  // the last plot bought; the next one's tag comes later
    int plan_ = -3;                 // payback-first's target; -3: to be worked out again
    int bought_ = 0;
    int session_ = 0;
    bool rewarded_ = false;
    Result result_;
};

}  // namespace

const char* StrategyName(Strategy strategy) {
    switch (strategy) {
        case Strategy::PlotsFirst:
            return "plots-first";
        case Strategy::UpgradesFirst:
            return "upgrades-first";
        case Strategy::PaybackFirst:
            return "payback-first";
        case Strategy::Looker:
            return "every 5 min";
        case Strategy::Away:
            return "away";
    }
    return "?";
}

bool Active(Strategy strategy) {
    return strategy == Strategy::PlotsFirst || strategy == Strategy::UpgradesFirst ||
           strategy == Strategy::PaybackFirst;
}

Result Simulate(const GameContent& content, const Options& options) {
    return Player(content, options).Play();
}

int StarsFor(const LevelContent& level, double seconds) {
    const auto& stars = level.starSeconds;
    if (stars.size() < 2 || seconds <= stars[0]) return 3;
    return seconds <= stars[1] ? 2 : 1;
}

Summary Summarize(const Result& result, const GameContent& content, const Options& options) {
    Summary s;
    const double end =
        result.franchiseSeconds >= 0 ? result.franchiseSeconds : Seconds(result.frames);
    double last = 0;
    const int perDay = std::max<int>(1, static_cast<int>(options.sessionHours.size()));
    for (const Milestone& m : result.milestones) {
        const double minute = m.seconds / 60;
        switch (m.kind) {
            case MilestoneKind::Reward:
                if (s.firstRewardSeconds < 0) s.firstRewardSeconds = m.seconds;
                continue;
            case MilestoneKind::Plot:
                if (s.firstPlotMinutes < 0) s.firstPlotMinutes = minute;
                break;
            case MilestoneKind::FarmFinished:
                if (s.firstFarmMinutes < 0) {
                    s.firstFarmMinutes = minute;
                    s.firstFarmDay = m.session / perDay + 1;
                }
                break;
            case MilestoneKind::GameDone:
                continue;
            case MilestoneKind::Order:
                ++s.ordersDone;
                break;
            default:
                break;
        }
        if (m.seconds > end) continue;
        if (m.seconds - last > s.longestWaitMinutes * 60)
            s.longestWaitMinutes = (m.seconds - last) / 60, s.longestWaitFrom = last / 60;
        last = m.seconds;
    }
    for (std::size_t f = 0; f < result.farms.size(); ++f) {
        const Farm& farm = result.farms[f];
        if (f > 0)
            for (const Milestone& m : result.milestones)
                if (m.kind == MilestoneKind::Plot && m.seconds >= farm.startSeconds) {
                    s.slowestFirstPlotAfterWinMinutes = std::max(
                        s.slowestFirstPlotAfterWinMinutes, (m.seconds - farm.startSeconds) / 60);
                    break;
                }
        if (farm.finishedSeconds < 0) continue;
        const double played = farm.finishedSeconds - farm.startSeconds;
        s.farmMinutes.push_back({farm.name, played / 60});
        for (const LevelContent& level : content.levels)
            if (level.levelName == farm.name) s.stars.push_back(StarsFor(level, played));
    }
    const std::size_t farms = FarmsInOrder(content).size();
    if (farms > 0 && s.stars.size() >= farms - 1 && !s.stars.empty())
        s.fewestStars = *std::min_element(s.stars.begin(), s.stars.end());
    if (result.franchiseSeconds >= 0) {
        s.franchiseHours = result.franchiseSeconds / 3600;
        s.franchiseDay = result.franchiseSession / perDay + 1;
    }
    if (result.gameDoneSeconds >= 0) s.gameDoneHours = result.gameDoneSeconds / 3600;
    for (const Session& session : result.sessions) {
        s.sessionsWithNothingRipe += session.ripeAtStart == 0;
        s.sessionsWithNothingBought += session.bought == 0;
    }
    // The first session opens on an empty field.
    if (!result.sessions.empty() && result.sessions.front().ripeAtStart == 0)
        --s.sessionsWithNothingRipe;
    return s;
}

const std::vector<Target>& Targets() {
    using S = Strategy;
    const std::vector<S> active = {S::PlotsFirst, S::UpgradesFirst, S::PaybackFirst};
    static const std::vector<Target> targets = {
        {"first reward (seconds)", active, 0, 15,
         [](const Summary& s) { return s.firstRewardSeconds; }},
        {"first plot (minutes)", active, 1, 3, [](const Summary& s) { return s.firstPlotMinutes; }},
        {"first farm (minutes)", active, 12, 30,
         [](const Summary& s) { return s.firstFarmMinutes; }},
        {"first plot after a win (minutes)", active, 0, 5,
         [](const Summary& s) { return s.slowestFirstPlotAfterWinMinutes; }},
        {"longest wait for something new (min)", active, 0, 5,
         [](const Summary& s) { return s.longestWaitMinutes; }},
        {"first new franchise (hours)", active, 3, 6,
         [](const Summary& s) { return s.franchiseHours; }},
        // The game wants the field grown first: three stars on every farm for the player who
        // buys plots first or what pays back soonest, fewer somewhere for one who buys every
        // upgrade first or leaves the field standing between looks.
        {"stars on every farm",
         {S::PlotsFirst, S::PaybackFirst},
         3,
         3,
         [](const Summary& s) { return static_cast<double>(s.fewestStars); }},
        {"fewest stars on a farm",
         {S::UpgradesFirst, S::Looker},
         1,
         2,
         [](const Summary& s) { return static_cast<double>(s.fewestStars); }},
        {"away: first farm (day)",
         {S::Away},
         1,
         1,
         [](const Summary& s) { return static_cast<double>(s.firstFarmDay); }},
        {"away: first new franchise (day)",
         {S::Away},
         14,
         28,
         [](const Summary& s) { return static_cast<double>(s.franchiseDay); }},
        {"away: sessions with nothing ripe",
         {S::Away},
         0,
         0,
         [](const Summary& s) { return static_cast<double>(s.sessionsWithNothingRipe); }},
        {"away: sessions with nothing bought",
         {S::Away},
         0,
         0,
         [](const Summary& s) { return static_cast<double>(s.sessionsWithNothingBought); }},
    };
    return targets;
}

double ProfitRate(const CropContent& crop, bool fullPlot, const GameContent& content) {
    float bonus = crop.bonusMultiplier;
    for (const UpgradeContent& u : content.upgrades)
        if (u.type == "FullPlotBonusUpgrade") bonus = u.tiers.front().value;
    const double paid = ItemObject::HarvestAmountFor(fullPlot ? bonus : 1.0f, crop.earning);
    const double cells = crop.size.Row * crop.size.Column;
    return (paid - crop.price) / (cells * std::max(1, crop.growingTime));
}

std::string PlayScriptFor(const Result& result, const Options& options) {
    std::string script;
    long long clock = 0;
    char line[64];
    const long long slide = Frames(options.panelSlideSeconds);
    auto wait = [&](long long frames) {
        std::snprintf(line, sizeof line, "wait %.9f\n", Seconds(frames));
        script += line;
    };
    for (const Action& a : result.actions) {
        if (a.frame > clock) wait(a.frame - clock);
        clock = std::max(clock, a.frame);
        switch (a.type) {
            case Action::Type::Select:
                script += "select " + a.name + "\n";
                clock += kTapFrames;
                break;
            case Action::Type::PressCell:
                script +=
                    "press-cell " + std::to_string(a.row) + "," + std::to_string(a.column) + "\n";
                clock += kTapFrames;
                break;
            case Action::Type::BuyPlot:
                script += "buy-plot\n";
                clock += kTapFrames;
                break;
            case Action::Type::BuyUpgrade:
                script += "tap-ui UpgradesButton\n";
                wait(slide);
                script += "tap-ui Buy" + a.name + "\ntap-ui CloseUpgrades\n";
                wait(slide);
                clock += 3 * kTapFrames + 2 * slide;
                break;
            case Action::Type::BuyDecoration: {
                std::string name = a.name;
                if (!name.empty()) name[0] = static_cast<char>(std::toupper(name[0]));
                script += "tap-ui UpgradesButton\n";
                wait(slide);
                script += "tap-ui YardTab\ntap-ui Buy" + name + "\ntap-ui CloseUpgrades\n";
                wait(slide);
                clock += 4 * kTapFrames + 2 * slide;
                break;
            }
            case Action::Type::Continue:
                script += "tap-ui ContinueButton\n";
                clock += kTapFrames;
                break;
        }
    }
    wait(Frames(options.coinFlightSeconds + 1));
    return script + "quit\n";
}

}  // namespace gf::economy
