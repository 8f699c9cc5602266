/*
 * Draws the day's orders from DailyOrders and never changes them. Redraw rewrites all the texts
 * and bars at the start, on each change event and when the card opens. Update only decides whether
 * the button shows and, while the card is open, refreshes the countdown. The two static functions
 * build their lines from plain numbers.
 */
#include "hud/DailyOrdersPanel.h"

#include <algorithm>
#include <cmath>

#include "core/PriceText.h"
#include "core/WallClock.h"
#include "flow/DailyOrders.h"
#include "hud/TimedHint.h"

namespace gf {

void DailyOrdersPanel::Start() {
    if (DailyOrders* o = orders.get()) {
        o->onChanged.AddListener(life(), [this] { Redraw(); });
        o->onDone.AddListener(life(), [this](const DailyOrder& done) {
            if (TimedHint* hint = toast.get())
                hint->Show("Order done! +" + PriceText::GetText(done.reward));
        });
    }
    if (card) card->SetActive(false);
    Redraw();
}

void DailyOrdersPanel::Update() {
    // The button shows once there are orders, and gives way to a banner in its place (the
    // full-plot hint) while that shows.
    if (button) {
        const DailyOrders* o = orders.get();
        bool shown = o && !o->Orders().empty();
        // One active banner is enough to hide the button; empty slots are ignored.
        for (const Ref<GameObject>& banner : yieldTo)
            shown = shown && !(banner && banner->activeSelf());
        if (button->activeSelf() != shown) button->SetActive(shown);
    }
    if (!open_) return;
    // Unscaled time keeps the countdown going when the game's time is slowed or stopped.
    sinceRedraw_ += scene().unscaledDeltaTime();
    if (sinceRedraw_ < 1) return;
    sinceRedraw_ = 0;
    if (Text* next = nextText.get())
        next->text = NextOrdersText(WallClock::SecondsToLocalMidnight());
}

void DailyOrdersPanel::OnDestroy() {
    // The card is a separate object, so it is hidden here and does not stay open without its
    // panel.
    Close();
}

void DailyOrdersPanel::Open() {
    open_ = true;
    if (card) card->SetActive(true);
    Redraw();
}

void DailyOrdersPanel::Close() {
    open_ = false;
    if (card) card->SetActive(false);
}

void DailyOrdersPanel::Redraw() {
    const DailyOrders* o = orders.get();
    if (!o) return;
    const std::vector<DailyOrder>& list = o->Orders();
    const auto done =
        std::count_if(list.begin(), list.end(), [](const DailyOrder& d) { return d.done; });
    if (Text* label = buttonLabel.get())
        label->text = "ORDERS\n" + std::to_string(done) + "/" + std::to_string(list.size());
    // Goes through the rows, not the orders: rows without an order are blanked, and orders beyond
    // the last row count only in the button's label.
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const bool shown = i < list.size();
        if (Text* task = row.task.get()) task->text = shown ? DailyOrders::Describe(list[i]) : "";
        // A target of 0 is treated as 1 to avoid dividing by zero. Progress 3 of 4 fills 0.75, and
        // 5 of 4 stays at 1.
        if (Image* fill = row.fill.get())
            fill->fillAmount =
                shown ? static_cast<float>(std::clamp(
                            static_cast<double>(list[i].progress) /
                                static_cast<double>(std::max<int64_t>(1, list[i].target)),
                            0.0, 1.0))
                      : 0.0f;
        if (Text* progress = row.progress.get()) {
            std::string text;
            // Tested before the kind, so a finished money order also reads DONE.
            if (shown && list[i].done) {
                text = "DONE";
            } else if (shown && list[i].kind == DailyOrder::Kind::Earn) {
                auto money = [](int64_t m) {
                    // Capped before the cast, since a larger amount would not fit the int.
                    return PriceText::GetText(static_cast<int>(std::min<int64_t>(m, INT32_MAX)));
                };
                text = money(list[i].progress) + "/" + money(list[i].target);
            } else if (shown) {
                text = std::to_string(list[i].progress) + "/" + std::to_string(list[i].target);
            }
            progress->text = text;
        }
        if (Text* reward = row.reward.get())
            reward->text = shown ? "+" + PriceText::GetText(list[i].reward) : "";
    }
    if (Text* streak = streakText.get()) streak->text = StreakLine(o->Streak());
    if (Text* next = nextText.get())
        next->text = NextOrdersText(WallClock::SecondsToLocalMidnight());
}

std::string DailyOrdersPanel::NextOrdersText(double seconds) {
    // Rounds up to whole minutes and never goes below 1: 61 seconds read as 2 min and 0 as 1 min.
    // 18720 seconds make 312 minutes, shown as 5 h 12 min.
    const long minutes = std::max(1L, std::lround(std::ceil(std::max(0.0, seconds) / 60.0)));
    if (minutes < 60) return "New orders in " + std::to_string(minutes) + " min";
    return "New orders in " + std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) +
           " min";
}

std::string DailyOrdersPanel::StreakLine(int streak) {
    const int days = std::max(1, streak);
    if (days == 1) return "Come back tomorrow for bigger rewards";
    // Always a "." in the factor, whatever the locale, and no trailing zero: x1.05, x1.1.
    const long hundredths = std::lround(static_cast<double>(DailyOrders::StreakFactor(days)) * 100);
    // Adding 100 keeps the leading zero: 105 leaves 5, then "105", then "05". Only one zero is
    // dropped, so a factor of 2 would read x2.0.
    std::string cents = std::to_string(100 + hundredths % 100).substr(1);
    if (cents.back() == '0') cents.pop_back();
    return "Day " + std::to_string(days) + " in a row: rewards x" +
           std::to_string(hundredths / 100) + "." + cents;
}

}  // namespace gf
