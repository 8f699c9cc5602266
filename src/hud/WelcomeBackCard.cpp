/*
 * Decides once, at the start, whether the away report deserves a card, and fills the texts before
 * showing it. Closing and destruction go through the same private Show, so the flag and the card
 * object are set in one place. The two static functions only turn the report's numbers into text.
 */
#include "hud/WelcomeBackCard.h"

#include <cmath>
#include <vector>

#include "core/GameController.h"

namespace gf {

void WelcomeBackCard::Start() {
    const GameController* game = GameController::Instance();
    const bool show = game && !game->Away().Empty() && game->Away().seconds >= kShortestAbsence;
    if (show) {
        if (awayText) awayText->text = AwayLine(game->Away().seconds);
        if (cookedText) cookedText->text = CookedLines(game->Away());
    }
    Show(show);
}

void WelcomeBackCard::OnDestroy() {
    Show(false);
}

void WelcomeBackCard::Close() {
    Show(false);
}

void WelcomeBackCard::Show(bool show) {
    showing_ = show;
    if (card) card->SetActive(show);
}

std::string WelcomeBackCard::AwayLine(double seconds) {
    // Rounded to whole minutes before hours are split off, so 3580 s becomes 60 and reads "1 h",
    // not "60 min".
    const long minutes = std::lround(std::max(0.0, seconds) / 60.0);
    std::string text = "You were away ";
    if (minutes >= 60) {
        text += std::to_string(minutes / 60) + " h";
        if (minutes % 60 != 0) text += " " + std::to_string(minutes % 60) + " min";
        return text;
    }
    return text + std::to_string(std::max(1L, minutes)) + " min";
}

std::string WelcomeBackCard::CookedLines(const AwayReport& report) {
    // The card has room for a few lines; the rest are summed up in the last.
    constexpr size_t kLines = 4;
    std::vector<std::string> lines;
    for (const auto& [kind, count] : report.ready)
        lines.push_back(std::to_string(count) + " " + kind + " ready");
    for (const auto& [kind, count] : report.cooked) {
        auto ready = report.ready.find(kind);
        // Ready pieces are taken off the cooked count: 5 cooked with 3 ready leaves 2 still
        // cooking, and 3 with 3 adds no line.
        const int cooking = count - (ready == report.ready.end() ? 0 : ready->second);
        if (cooking > 0) lines.push_back(std::to_string(cooking) + " " + kind + " still cooking");
    }
    if (lines.size() > kLines) {
        // Six lines keep their first three and the summary makes the fourth; exactly four stay as
        // they are.
        lines.resize(kLines - 1);
        lines.push_back("and more on the grill");
    }
    std::string text;
    for (const auto& line : lines) text += (text.empty() ? "" : "\n") + line;
    return text;
}

}  // namespace gf
