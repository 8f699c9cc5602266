/*
 * Holds a layout dump of the catalogue or the win screen against what a player should see there,
 * reporting through gtest expectations. The checks find elements by name or by a piece of their
 * path and compare positions with Box. An element that carries fullRect counts as cut, which is
 * how a card seen whole is told from one at the edge. Each message starts with the screen size,
 * because the same check may run at several.
 */
#include "support/ScreenChecks.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace e2e {

void HintsAtHiddenCards(const Dump& d, Size size, const std::string& step, const std::string& first,
                        const std::string& last) {
    // A card missing from the dump counts as not whole, just like a cut one, so either calls for
    // the hint.
    auto whole = [&](const std::string& card) {
        const nlohmann::json* e = Find(d, card);
        return e && !e->contains("fullRect");
    };
    auto hint = [&](const char* edge) {
        for (const auto& e : d.elements)
            if (e.at("path").get<std::string>().find(std::string("/Catalogue/") + edge) !=
                std::string::npos)
                return true;
        return false;
    };
    EXPECT_EQ(hint("MoreLeft"), !whole(first)) << size.Text() << " " << step << ": left edge";
    EXPECT_EQ(hint("MoreRight"), !whole(last)) << size.Text() << " " << step << ": right edge";
}

void MarksTheCardInHand(const Dump& d, Size size, const std::string& step,
                        const std::string& inHand) {
    std::vector<std::pair<std::string, Box>> cards;
    std::vector<std::string> outlined;
    for (const auto& e : d.elements) {
        const std::string path = e.at("path");
        const auto at = path.find("/Catalogue/Entries/");
        if (at == std::string::npos) continue;
        // 19 is the length of "/Catalogue/Entries/", so the rest begins with the card's name:
        // "Card" for the card itself, "Card/Outline" for a part of it.
        const std::string rest = path.substr(at + 19);
        if (rest.find('/') == std::string::npos && !e.contains("fullRect"))
            cards.push_back({rest, Box::Of(e)});
        if (e.value("name", "") == "Outline") outlined.push_back(rest.substr(0, rest.find('/')));
    }
    const std::string where = size.Text() + " " + step + ": ";
    // Comparing whole lists also catches a second outline or one on the wrong card; outlines on
    // cut cards are included.
    EXPECT_EQ(outlined,
              inHand.empty() ? std::vector<std::string>{} : std::vector<std::string>{inHand})
        << where << "outlined cards";
    const Box* held = nullptr;
    const Box* resting = nullptr;
    // The pointers lead into cards, which must not grow after this. The last card not in hand
    // becomes the yardstick for the row.
    for (const auto& [name, box] : cards) (name == inHand ? held : resting) = &box;
    ASSERT_NE(resting, nullptr) << where << "no whole card rests in the row";
    auto middle = [](const Box* b) { return b->y + b->h * 0.5; };
    for (const auto& [name, box] : cards) {
        if (name != inHand) {
            EXPECT_NEAR(middle(&box), middle(resting), 0.5)
                << where << name << " is out of the row";
        }
    }
    if (inHand.empty()) return;
    ASSERT_NE(held, nullptr) << where << inHand << " is not seen whole";
    // Screen y grows downwards; the lift is a few pixels whatever the scale of the screen.
    EXPECT_LT(middle(held), middle(resting) - 3) << where << inHand << " does not stand out";
}

void WinScreenReads(const Dump& d, Size size) {
    const char* rows[] = {"FinishedFarm", "Title",    "Outline",       "FinishTime",
                          "EarnedHere",   "NextFarm", "ContinueButton"};
    std::vector<std::pair<std::string, Box>> seen;
    for (const auto& e : d.elements) {
        const std::string path = e.at("path");
        if (path.find("/WinScreen/") == std::string::npos) continue;
        for (const char* row : rows)
            if (e.value("name", "") == row) seen.push_back({path, Box::Of(e)});
    }
    // Six of the names appear once and Outline three times, which makes nine; a missing or doubled
    // row changes the count.
    EXPECT_EQ(seen.size(), 9u) << size.Text();  // three stars
    for (std::size_t i = 0; i < seen.size(); ++i)
        for (std::size_t j = i + 1; j < seen.size(); ++j)
            EXPECT_FALSE(seen[i].second.Overlaps(seen[j].second))
                << size.Text() << ": " << seen[i].first << " runs into " << seen[j].first;
    // A missing element gives an empty string, which fails the comparisons below.
    auto text = [&](const char* name) {
        for (const auto& e : d.elements)
            if (e.value("name", "") == name) return e.value("text", "");
        return std::string();
    };
    EXPECT_EQ(text("FinishedFarm"), "Backyard finished");
    // rfind from position 0 can match just at the start, so this tests the prefix and leaves the
    // list of cuts free.
    EXPECT_EQ(text("NextFarm").rfind("Next: Smokehouse\nNew cuts: ", 0), 0u) << text("NextFarm");
    EXPECT_EQ(text("EarnedHere").rfind("Earned $", 0), 0u) << text("EarnedHere");
}

}  // namespace e2e
