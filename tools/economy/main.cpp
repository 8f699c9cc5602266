// grillfield-economy [CONTENT.json]: plays the content's economy for each kind of player and
// prints the figures the game is designed to, then what each cut earns.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <iterator>
#include <string>
#include <vector>

#include "Economy.h"
#include "content/ContentReader.h"

using namespace gf;
using namespace gf::economy;

namespace {

// Prints one labelled line with a column per player, in the order of `all`. The field comes in as
// a pointer to member, so one loop serves any double in Summary.
void Row(const char* what, const std::vector<Summary>& all, double Summary::*field,
         double scale = 1) {
    std::printf("%-36s", what);
    for (const Summary& s : all) {
        const double v = s.*field;
        // A negative value means there is no figure and prints as a dash. The test comes before
        // scaling, so the sign of the stored value decides.
        if (v < 0)
            std::printf(" %14s", "-");
        else
            std::printf(" %14.1f", v * scale);
    }
    std::printf("\n");
}

// The targets as a Markdown table: each player's figure, marked where it is held to one.
void TargetTable(const std::vector<Strategy>& strategies, const std::vector<Summary>& all) {
    // The header and the rule under it each get two fixed cells plus one per strategy, so the
    // columns line up for any number of players.
    std::printf("| figure | target |");
    for (Strategy s : strategies) std::printf(" %s |", StrategyName(s));
    std::printf("\n|---|---|");
    for (std::size_t i = 0; i < strategies.size(); ++i) std::printf("---|");
    std::printf("\n");
    for (const Target& t : Targets()) {
        // A target whose ends are equal is one exact figure and prints as a single number, not as
        // a range.
        if (t.low == t.high)
            std::printf("| %s | %g |", t.figure.c_str(), t.low);
        else
            std::printf("| %s | %g–%g |", t.figure.c_str(), t.low, t.high);
        // The two vectors run in parallel: all[i] must be the summary of strategies[i], or a mark
        // lands under the wrong player.
        for (std::size_t i = 0; i < strategies.size(); ++i) {
            const bool held =
                std::find(t.players.begin(), t.players.end(), strategies[i]) != t.players.end();
            // A negative figure prints as a dash, with a cross if the player is held to the
            // target. Whole numbers under 100 lose their decimal: 12 prints as 12, 12.5 as 12.5
            // and 240 as 240.0. Both ends of the range count as met, so a value of 20 against 10
            // to 20 gets the tick.
            const double v = t.value(all[i]);
            // A figure of the away player's alone means nothing for the others.
            const bool awayOnly = t.players.size() == 1 && t.players[0] == Strategy::Away;
            if (!held && awayOnly)
                std::printf(" |");
            else if (v < 0)
                std::printf(" – %s|", held ? "✗ " : "");
            else
                std::printf(" %.*f%s |", v == std::floor(v) && v < 100 ? 0 : 1, v,
                            !held                       ? ""
                            : v >= t.low && v <= t.high ? " ✓"
                                                        : " ✗");
        }
        std::printf("\n");
    }
    std::printf("\n");
}

}  // namespace

// With --script STRATEGY MINUTES: that player's play script for its first minutes, for the
// headless runner (--headless --script FILE), and its money at the end on stderr.
// With --money-curve HOURS: the payback-first player kept at the open game that long, the
// money it holds every half hour with the yard's decorations to spend on and without.
// With --milestones MINUTES: only one player's milestones up to that minute (payback-first's, or
// the one --player names), one a line as "SECONDS<tab>WHAT<tab>SESSION" (the away player's
// session from 0), for scripts that tune prices.
int main(int argc, char** argv) {
    // The macro has to expand to a string literal, because the file name is joined to it at
    // compile time.
    std::string path = GRILLFIELD_CONTENT_DIR "/game.json";
    // -1 marks a mode that was not asked for. When several are given, the order of the checks
    // below decides: milestones first, then the money curve, then the script.
    double rawMinutes = -1, scriptMinutes = -1, curveHours = -1;
    std::string scriptStrategy, player = StrategyName(Strategy::PaybackFirst);
    bool orders = true;
    // The order matters further down, where results[2] is read as payback-first and the last entry
    // as the away player.
    const Strategy strategies[] = {Strategy::PlotsFirst, Strategy::UpgradesFirst,
                                   Strategy::PaybackFirst, Strategy::Looker, Strategy::Away};
    // An option that lacks its values fails the length check and falls through to the dash branch,
    // so a trailing `--milestones` prints the usage and exits with 2. Of several plain arguments
    // the last one becomes the content path.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--milestones" && i + 1 < argc) {
            rawMinutes = std::stod(argv[++i]);
        } else if (arg == "--script" && i + 2 < argc) {
            scriptStrategy = argv[++i];
            scriptMinutes = std::stod(argv[++i]);
        } else if (arg == "--money-curve" && i + 1 < argc) {
            curveHours = std::stod(argv[++i]);
        } else if (arg == "--player" && i + 1 < argc) {
            player = argv[++i];
        } else if (arg == "--no-orders") {
            orders = false;
        } else if (!arg.empty() && arg[0] == '-') {
            std::fprintf(
                stderr,
                "usage: grillfield-economy [--milestones MINUTES [--player STRATEGY] | --script "
                "STRATEGY MINUTES | --money-curve HOURS] [--no-orders] [CONTENT.json]\n");
            return 2;
        } else {
            path = arg;
        }
    }
    GameContent content;
    // Content that cannot be read ends the run with the reader's own message and code 1, before
    // anything is simulated.
    try {
        content = ContentReader::ReadFile(path);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "grillfield-economy: %s\n", e.what());
        return 1;
    }
    if (rawMinutes >= 0) {
        Options options;
        options.orders = orders;
        options.untilSeconds = rawMinutes * 60;
        // Names are matched through StrategyName, which also fills the default of `player`, so
        // without --player the match is payback-first.
        for (Strategy s : strategies)
            if (player == StrategyName(s)) options.strategy = s;
        for (const Milestone& m : Simulate(content, options).milestones)
            std::printf("%.2f\t%s\t%d\n", m.seconds, m.what.c_str(), m.session);
        return 0;
    }
    if (curveHours > 0) {
        // runs[0] goes without decorations and runs[1] with them; all other options are equal, so
        // a gap between the columns comes from the decorations alone.
        Result runs[2];
        for (int sink = 0; sink < 2; ++sink) {
            Options options;
            options.orders = orders;
            options.untilSeconds = curveHours * 3600;
            options.keepPlaying = true;
            options.decorations = sink == 1;
            // One point per 1800 seconds is the half-hour step; the point at 5400 seconds prints
            // as 1.5 hours.
            options.curveSeconds = 1800;
            runs[sink] = Simulate(content, options);
        }
        std::printf("%6s %16s %16s\n", "hours", "no decorations", "decorations");
        // Rows stop at the end of the shorter curve, so neither index runs past its vector.
        for (std::size_t i = 0; i < runs[0].moneyCurve.size() && i < runs[1].moneyCurve.size(); ++i)
            std::printf("%6.1f %16lld %16lld\n", runs[0].moneyCurve[i].first / 3600,
                        static_cast<long long>(runs[0].moneyCurve[i].second),
                        static_cast<long long>(runs[1].moneyCurve[i].second));
        std::printf(
            "most held: %lld without, %lld with (%d decorations bought for %lld); "
            "the cap is 2147483647\n",
            static_cast<long long>(runs[0].mostMoney), static_cast<long long>(runs[1].mostMoney),
            runs[1].decorationsBought, static_cast<long long>(runs[1].spentOnDecorations));
        return 0;
    }
    if (scriptMinutes >= 0) {
        Options options;
        options.stopActingAt = scriptMinutes * 60;
        options.orders = orders;
        // This choice stays when the given name matches no strategy, and the Active check below
        // then turns it down with the same message as a player that has no script.
        options.strategy = Strategy::Away;
        for (Strategy s : strategies)
            if (scriptStrategy == StrategyName(s)) options.strategy = s;
        if (!Active(options.strategy)) {
            std::fprintf(stderr,
                         "grillfield-economy: --script plays plots-first, "
                         "upgrades-first or payback-first\n");
            return 2;
        }
        const Result r = Simulate(content, options);
        // fputs writes the script as it is, where printf would take a percent sign in it for a
        // format.
        std::fputs(PlayScriptFor(r, options).c_str(), stdout);
        std::fprintf(stderr, "money %d\n", r.money);
        return 0;
    }
    std::vector<Summary> all;
    std::vector<Result> results;
    // Both vectors are filled in step, which keeps results[i], all[i] and strategies[i] about the
    // same player.
    for (Strategy s : strategies) {
        Options options;
        options.strategy = s;
        options.orders = orders;
        results.push_back(Simulate(content, options));
        all.push_back(Summarize(results.back(), content, options));
    }
    // The braces build the vector TargetTable takes from the two ends of the array.
    TargetTable({std::begin(strategies), std::end(strategies)}, all);
    std::printf("%-36s", "figure (minutes unless named)");
    for (Strategy s : strategies) std::printf(" %14s", StrategyName(s));
    std::printf("\n");
    Row("longest wait began (minute)", all, &Summary::longestWaitFrom);
    // Comparing f + 1 leaves out the last level, and with an empty order it cannot wrap round to a
    // huge count as size() - 1 would.
    for (std::size_t f = 0; f + 1 < content.levelOrder.size(); ++f) {
        std::printf("%-36s", (content.levelOrder[f] + " (its minutes, stars)").c_str());
        for (const Summary& s : all) {
            // A player's list may be shorter than the level order, and the levels beyond its end
            // print as dashes. The minutes and a one-digit star count, as in "12.5 (3)", fill 10 +
            // 4 = 14 characters, the width of the other columns.
            if (f < s.farmMinutes.size())
                std::printf(" %10.1f (%d)", s.farmMinutes[f].second, s.stars[f]);
            else
                std::printf(" %14s", "-");
        }
        std::printf("\n");
    }
    std::printf("%-36s", "daily orders done");
    for (const Summary& s : all) std::printf(" %14d", s.ordersDone);
    std::printf("\n");
    // The away player is the last entry of `strategies`, so back() finds it in both vectors. A
    // player added after it would take over this part of the report.
    const Summary& away = all.back();
    std::printf(
        "away: first farm on day %d, the first new franchise on day %d; of %zu sessions %d "
        "found nothing ripe, %d bought nothing\n",
        away.firstFarmDay, away.franchiseDay, results.back().sessions.size(),
        away.sessionsWithNothingRipe, away.sessionsWithNothingBought);
    // Each of the away player's sessions as ripe/bought/slow: what it found ripe, what it
    // bought, how many slow cuts it left cooking.
    std::printf("away sessions:");
    for (const Session& session : results.back().sessions)
        std::printf(" %d/%d/%d", session.ripeAtStart, session.bought, session.slowPlanted);
    std::printf("\n");
    std::printf("first choices (payback-first):");
    // Index 2 is payback-first's place in `strategies` and has to follow any change of that order.
    for (const auto& [name, count] : results[2].firstChoices)
        std::printf(" %s %d", name.c_str(), count);
    std::printf("\nmain cuts of a plot (payback-first):");
    for (const auto& [name, count] : results[2].mainChoices)
        std::printf(" %s %d", name.c_str(), count);
    std::printf("\n\n%-12s %6s %6s %6s %7s %12s %12s\n", "cut", "cells", "secs", "price", "earns",
                "net/cell-s", "full plot");
    // The cell count is rows times columns, so a cut of 2 by 3 shows 6. ProfitRate is asked twice,
    // and the call with true fills the last column.
    for (const CropContent& crop : content.crops)
        std::printf("%-12s %6d %6d %6d %7d %12.3f %12.3f\n", crop.name.c_str(),
                    crop.size.Row * crop.size.Column, crop.growingTime, crop.price, crop.earning,
                    ProfitRate(crop, false, content), ProfitRate(crop, true, content));
    return 0;
}
