// grillfield-economy [CONTENT.json]: plays the content's economy for three kinds of player and
// prints the minute at which each reached every milestone, then what each cut earns.
#include <cmath>
#include <cstdio>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "Economy.h"
#include "content/ContentReader.h"

using namespace gf;
using namespace gf::economy;

namespace {

std::string Figure(double value, const char* format) {
    if (value < 0) return "never";
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Every kind of player against the curve's targets: minutes of active play, days for the away
// player.
void PrintPlayers(const GameContent& content) {
    std::printf("\n%-16s %10s %10s %10s %12s %12s %12s\n", "player", "reward s", "plot min",
                "farm min", "longest gap", "all bought", "franchise");
    std::printf("%-16s %10s %10s %10s %12s %12s %12s\n", "target", "<= 15", "1-3", "12-30", "<= 5",
                "", "180-360");
    for (Strategy strategy : kActiveStrategies) {
        Options options;
        options.strategy = strategy;
        const Summary s = Summarize(Simulate(content, options));
        std::printf("%-16s %10s %10s %10s %12s %12s %12s\n", StrategyName(strategy),
                    Figure(s.firstReward * 60, "%.1f").c_str(), Figure(s.firstPlot, "%.1f").c_str(),
                    Figure(s.firstFarm, "%.1f").c_str(), Figure(s.longestGap, "%.1f").c_str(),
                    Figure(s.everything, "%.1f").c_str(), Figure(s.franchise, "%.1f").c_str());
    }
    Options away;
    away.strategy = Strategy::Away;
    const Result r = Simulate(content, away);
    const Summary s = Summarize(r);
    std::printf(
        "\naway player (3 x 5 min a day): first farm on day %s (target 1), franchise on day "
        "%s (target 14-28), sessions %zu: %d without a harvest, %d without a purchase "
        "(target 0 and 0)\n",
        Figure(s.firstFarm < 0 ? -1 : std::floor(s.firstFarm / 1440) + 1, "%.0f").c_str(),
        Figure(s.franchise < 0 ? -1 : std::floor(s.franchise / 1440) + 1, "%.0f").c_str(),
        r.sessions.size(), s.sessionsWithoutHarvest, s.sessionsWithoutPurchase);
}

}  // namespace

// With --milestones MINUTES: only the efficient player's milestones up to that minute, one a
// line as "SECONDS<tab>WHAT", for scripts that tune prices.
int main(int argc, char** argv) {
    std::string path = GRILLFIELD_CONTENT_DIR "/game.json";
    double rawMinutes = -1;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--milestones" && i + 1 < argc) {
            rawMinutes = std::stod(argv[++i]);
        } else if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr,
                         "usage: grillfield-economy [--milestones MINUTES] [CONTENT.json]\n");
            return 2;
        } else {
            path = arg;
        }
    }
    GameContent content;
    try {
        content = ContentReader::ReadFile(path);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "grillfield-economy: %s\n", e.what());
        return 1;
    }
    if (rawMinutes >= 0) {
        Options options;
        options.untilSeconds = rawMinutes * 60;
        for (const Milestone& m : Simulate(content, options).milestones)
            std::printf("%.2f\t%s\n", m.seconds, m.what.c_str());
        return 0;
    }
    const Strategy strategies[] = {Strategy::Efficient, Strategy::Newest, Strategy::Slow};
    std::vector<Result> results;
    for (Strategy s : strategies) {
        Options options;
        options.strategy = s;
        results.push_back(Simulate(content, options));
    }

    // One row per milestone, in the order the efficient player met them.
    std::vector<std::string> rows;
    std::vector<std::map<std::string, double>> minutes(results.size());
    for (std::size_t i = 0; i < results.size(); ++i)
        for (const Milestone& m : results[i].milestones) {
            if (i == 0) rows.push_back(m.what);
            minutes[i].emplace(m.what, m.seconds / 60);
        }
    std::printf("%-34s", "milestone (minute)");
    for (Strategy s : strategies) std::printf(" %11s", StrategyName(s));
    std::printf("\n");
    for (const std::string& row : rows) {
        std::printf("%-34s", row.c_str());
        for (const auto& m : minutes) {
            auto it = m.find(row);
            if (it == m.end())
                std::printf(" %11s", "-");
            else
                std::printf(" %11.1f", it->second);
        }
        std::printf("\n");
    }
    for (std::size_t i = 0; i < results.size(); ++i) {
        double longest = 0, at = 0, last = 0;
        for (const Milestone& m : results[i].milestones) {
            if (m.seconds - last > longest) longest = m.seconds - last, at = last;
            last = m.seconds;
        }
        std::printf(
            "%s: everything bought at minute %.1f; longest wait for something new %.1f "
            "min (from minute %.1f)\n",
            StrategyName(strategies[i]),
            results[i].gameDoneSeconds < 0 ? -1.0 : results[i].gameDoneSeconds / 60, longest / 60,
            at / 60);
    }
    PrintPlayers(content);
    std::printf("\n%-12s %6s %6s %6s %7s %12s %12s\n", "cut", "cells", "secs", "price", "earns",
                "net/cell-s", "full plot");
    for (const CropContent& crop : content.crops)
        std::printf("%-12s %6d %6d %6d %7d %12.3f %12.3f\n", crop.name.c_str(),
                    crop.size.Row * crop.size.Column, crop.growingTime, crop.price, crop.earning,
                    ProfitRate(crop, false, content), ProfitRate(crop, true, content));
    return 0;
}
