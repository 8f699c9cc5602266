/*
 * Eases the displayed amount up towards the money held, while a drop shows at once. The wake
 * source asks for frames only while the two differ.
 */
#include "hud/MoneyRollUp.h"

#include <algorithm>
#include <cmath>

#include "core/GameController.h"
#include "core/GameData.h"
#include "core/PriceText.h"
#include "platform/ui.h"
#include "platform/wake.h"

namespace gf {

namespace {
double Money() {
    GameController* gc = GameController::Instance();
    return gc && gc->GetGameData() ? static_cast<double>(gc->GetGameData()->money) : 0;
}
}  // namespace

void MoneyRollUp::Start() {
    shown_ = Money();
    // The counter rolls every frame until it shows the money.
    WakeSources::Of(scene()).Add(*this, [this] { return Money() != shown_ ? 0.0 : kNoWake; });
}

void MoneyRollUp::LateUpdate() {
    const double money = Money();
    if (money <= shown_) {
        shown_ = money;
    } else {
        const double dt = scene().unscaledDeltaTime();
        // With a gap of 100 and dt * rate at 0.1 the step is 10. The minimum of 1 lets the roll
        // finish instead of creeping ever closer.
        const double step = std::max(1.0, (money - shown_) * std::min(1.0, dt * rate));
        shown_ = std::min(money, shown_ + step);
    }
    Text* text = counter.get();
    if (!text) return;
    const long long value = shown();
    // The text is compared too, so a counter changed from elsewhere is written again.
    if (value == written_ && text->text == writtenText_) return;
    text->text = PriceText::GetText(static_cast<int>(std::min<long long>(value, 2147483647)));
    written_ = value;
    writtenText_ = text->text;
}

}  // namespace gf
