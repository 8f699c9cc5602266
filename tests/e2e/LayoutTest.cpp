// The layout check: the shipped game run headless at phone, tablet and landscape sizes, its
// visible UI read back from --ui-dump, and the screen's rules held against it.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "support/GameFolder.h"
#include "support/Picture.h"
#include "support/Run.h"

namespace {

using e2e::Picture;
using e2e::RunProgram;
using e2e::TempFolder;

const std::string kGame = GRILLFIELD_BINARY;

struct Size {
    int width, height;
    std::string Text() const { return std::to_string(width) + "x" + std::to_string(height); }
};

struct Dump {
    e2e::RunResult run;
    nlohmann::json elements = nlohmann::json::array();
    Picture picture;
};

Dump Play(const TempFolder& folder, const std::string& name, Size size, const std::string& script,
          bool screenshot = false, const std::vector<std::string>& more = {}) {
    folder.Write(name + ".txt", script);
    std::vector<std::string> args{kGame,        "--headless",
                                  "--data-dir", folder.File(name + "-data"),
                                  "--script",   folder.File(name + ".txt"),
                                  "--size",     size.Text(),
                                  "--ui-dump",  folder.File(name + ".json")};
    args.insert(args.end(), more.begin(), more.end());
    if (screenshot) {
        args.push_back("--screenshot");
        args.push_back(folder.File(name + ".png"));
    }
    Dump dump;
    dump.run = RunProgram(args);
    std::string text = e2e::ReadFile(folder.File(name + ".json"));
    if (!text.empty()) dump.elements = nlohmann::json::parse(text, nullptr, false);
    if (screenshot) dump.picture = Picture::Load(folder.File(name + ".png"));
    return dump;
}

const nlohmann::json* Find(const Dump& dump, const std::string& name) {
    for (const auto& e : dump.elements)
        if (e.value("name", "") == name) return &e;
    return nullptr;
}

TEST(LayoutTest, SizeSetsTheScreenAndTheDumpDescribesWhatIsOnIt) {
    TempFolder folder;
    for (Size size : {Size{390, 844}, Size{844, 390}}) {
        Dump d = Play(folder, "flags-" + size.Text(), size, "wait 0.5\n", true);
        ASSERT_EQ(d.run.exitCode, 0) << d.run.err;
        EXPECT_EQ(d.picture.width(), size.width);
        EXPECT_EQ(d.picture.height(), size.height);
        ASSERT_TRUE(d.elements.is_array());
        const nlohmann::json* upgrades = Find(d, "UpgradesButton");
        ASSERT_NE(upgrades, nullptr) << size.Text();
        EXPECT_TRUE(upgrades->at("interactive").get<bool>());
        const nlohmann::json* money = Find(d, "Money");
        ASSERT_NE(money, nullptr);
        EXPECT_EQ(money->at("text"), "$15");
        EXPECT_FALSE(money->at("interactive").get<bool>());
        // The closed upgrade menu waits off the screen, so it is not among what is seen.
        EXPECT_EQ(Find(d, "CloseUpgrades"), nullptr);
        for (const auto& e : d.elements) {
            const auto& r = e.at("rect");
            ASSERT_EQ(r.size(), 4u);
            EXPECT_GT(r[2].get<double>(), 0) << e.dump();
            EXPECT_GT(r[3].get<double>(), 0) << e.dump();
            // Device pixels: nothing seen lies wholly beyond the screen's size.
            EXPECT_LT(r[0].get<double>(), size.width) << e.dump();
            EXPECT_LT(r[1].get<double>(), size.height) << e.dump();
        }
    }
}

TEST(LayoutTest, TheMenuButtonOpensTheMenuIntoTheDump) {
    TempFolder folder;
    Dump d = Play(folder, "menu", Size{540, 960}, "tap-ui UpgradesButton\nwait 1\n");
    ASSERT_EQ(d.run.exitCode, 0) << d.run.err;
    const nlohmann::json* close = Find(d, "CloseUpgrades");
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->at("pressable").get<bool>());
    const nlohmann::json* buy = Find(d, "BuyCookingSpeedUpgrade");
    ASSERT_NE(buy, nullptr);
    // $15 does not buy the first tier.
    EXPECT_FALSE(buy->at("pressable").get<bool>());
}

struct Box {
    double x, y, w, h;
    static Box Of(const nlohmann::json& e, const char* key = "rect") {
        const auto& r = e.at(key);
        return {r[0].get<double>(), r[1].get<double>(), r[2].get<double>(), r[3].get<double>()};
    }
    // Overlapping by more than a pixel both ways: a finger could land on both.
    bool Overlaps(const Box& o) const {
        return std::min(x + w, o.x + o.w) - std::max(x, o.x) > 1 &&
               std::min(y + h, o.y + o.h) - std::max(y, o.y) > 1;
    }
};

bool CoversTheScreen(const Box& b, Size size) {
    return b.x <= 1 && b.y <= 1 && b.x + b.w >= size.width - 1 && b.y + b.h >= size.height - 1;
}

bool Inside(const nlohmann::json& inner, const nlohmann::json& outer) {
    const std::string in = inner.at("path"), out = outer.at("path");
    return in.size() > out.size() && in.compare(0, out.size(), out) == 0 && in[out.size()] == '/';
}

// The screen's rules: everything seen lies wholly on the screen; no two buttons overlap;
// nothing drawn over a button but its own parts; every label's text fits its box.
// A finger's reach, and the smallest text a player reads without effort (CSS pixels, which the
// headless screen's pixels are).
constexpr double kFinger = 44, kSmallestText = 11;

double LineHeight(const nlohmann::json& e) {
    const std::string text = e.value("text", "");
    const double lines = 1 + static_cast<double>(std::count(text.begin(), text.end(), '\n'));
    return e.at("textSize")[1].get<double>() / (1 + 1.15 * (lines - 1));
}

// What a player needs of every screen whatever is on it: buttons a finger can hit, text big
// enough to read, and labels over the crops hidden by any panel that lies over them.
std::vector<std::string> ReachAndReading(const Dump& d) {
    std::vector<std::string> faults;
    const auto& all = d.elements;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto& e = all[i];
        if (e.value("cell", false)) continue;
        const std::string name = e.at("path");
        const Box whole = Box::Of(e, e.contains("fullRect") ? "fullRect" : "rect");
        if (e.at("interactive").get<bool>() && (whole.w < kFinger - 0.5 || whole.h < kFinger - 0.5))
            faults.push_back(name + " is smaller than a finger: " + e.at("rect").dump());
        if (e.contains("textSize") && LineHeight(e) < kSmallestText - 0.05)
            faults.push_back(name + " \"" + e.value("text", "") + "\" is " +
                             std::to_string(LineHeight(e)) + " px high");
        if (!e.value("world", false) || e.value("covered", false)) continue;
        for (std::size_t j = 0; j < all.size(); ++j) {
            const auto& o = all[j];
            const std::string over = o.at("path");
            // The price tags ride on the field, under its labels; every other panel is the
            // screen's own.
            if (!o.value("panel", false) || over.find("/PlotTags/") != std::string::npos) continue;
            if (Box::Of(e).Overlaps(Box::Of(o)))
                faults.push_back(name + " \"" + e.value("text", "") + "\" shows over " + over);
        }
    }
    // The amount never touches the coin beside it.
    const nlohmann::json *coin = nullptr, *money = nullptr;
    for (const auto& e : all) {
        if (e.value("name", "") == "Coin") coin = &e;
        if (e.value("name", "") == "Money") money = &e;
    }
    if (coin && money) {
        const Box c = Box::Of(*coin), m = Box::Of(*money);
        const double textLeft = m.x + (m.w - money->at("textSize")[0].get<double>()) * 0.5;
        if (textLeft < c.x + c.w + 4)
            faults.push_back("the money \"" + money->value("text", "") + "\" touches the coin");
    }
    return faults;
}

std::vector<std::string> Faults(const Dump& d, Size size) {
    std::vector<std::string> faults = ReachAndReading(d);
    const auto& all = d.elements;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto& e = all[i];
        if (e.value("cell", false)) continue;
        const Box b = Box::Of(e);
        const std::string name = e.at("path");
        if (b.x < -1 || b.y < -1 || b.x + b.w > size.width + 1 || b.y + b.h > size.height + 1)
            faults.push_back(name + " runs off the screen: " + e.at("rect").dump());
        // The catalogue scrolls sideways: its mask may cut a card at the sides, never at the
        // top or bottom (a grown selected card, a marker over a card's edge).
        const Box whole = e.contains("fullRect") ? Box::Of(e, "fullRect") : b;
        if (b.y > whole.y + 1 || b.y + b.h < whole.y + whole.h - 1)
            faults.push_back(name + " is cut at the top or bottom: " + e.at("rect").dump() +
                             " of " + e.at("fullRect").dump());
        if (e.contains("textSize")) {
            const auto& t = e.at("textSize");
            if (t[0].get<double>() > whole.w + 1 || t[1].get<double>() > whole.h + 1)
                faults.push_back(name + " \"" + e.value("text", "") + "\" needs " + t.dump() +
                                 " in " +
                                 e.at(e.contains("fullRect") ? "fullRect" : "rect").dump());
        }
        // A button out of reach under a dimmed screen is not pressed by mistake; a full-screen
        // catch-all under everything else (a tap beside a menu closes it) is meant to be
        // overlapped.
        if (!e.at("interactive").get<bool>() || e.value("covered", false) ||
            CoversTheScreen(b, size))
            continue;
        for (std::size_t j = 0; j < all.size(); ++j) {
            const auto& o = all[j];
            if (o.value("cell", false)) continue;
            if (j == i || Inside(o, e) || Inside(e, o) || !b.Overlaps(Box::Of(o))) continue;
            if (j < i && CoversTheScreen(Box::Of(o), size)) continue;
            const bool button = o.at("interactive").get<bool>();
            const bool drawnOver = j > i && (o.at("hit").get<bool>() || o.contains("textSize"));
            if ((button && j > i) || (!button && drawnOver))
                faults.push_back(name + " is overlapped by " + o.at("path").get<std::string>());
        }
    }
    // A card's "NEW!" sticker leaves the card's picture and its own labels readable.
    for (const auto& marker : all) {
        if (marker.value("name", "") != "New") continue;
        const std::string path = marker.at("path");
        const std::string card = path.substr(0, path.rfind('/'));
        for (const auto& e : all) {
            const bool read = e.contains("textSize") || e.value("name", "") == "Picture";
            if (!read || Inside(e, marker)) continue;
            const std::string name = e.at("path");
            if (name.compare(0, card.size() + 1, card + "/") != 0) continue;
            if (Box::Of(marker).Overlaps(Box::Of(e)))
                faults.push_back(path + " covers " + name + " \"" + e.value("text", "") + "\"");
        }
    }
    return faults;
}

// The catalogue says that it scrolls: an edge shows its hint exactly while the card on sale
// at that end of the row is not seen whole (cut by the edge, or scrolled out of sight).
void HintsAtHiddenCards(const Dump& d, Size size, const std::string& step, const std::string& first,
                        const std::string& last) {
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

// The card in hand is marked: its outline shows and it stands above the others in the row;
// every other card rests in the row without one.
void MarksTheCardInHand(const Dump& d, Size size, const std::string& step,
                        const std::string& inHand) {
    std::vector<std::pair<std::string, Box>> cards;
    std::vector<std::string> outlined;
    for (const auto& e : d.elements) {
        const std::string path = e.at("path");
        const auto at = path.find("/Catalogue/Entries/");
        if (at == std::string::npos) continue;
        const std::string rest = path.substr(at + 19);
        if (rest.find('/') == std::string::npos && !e.contains("fullRect"))
            cards.push_back({rest, Box::Of(e)});
        if (e.value("name", "") == "Outline") outlined.push_back(rest.substr(0, rest.find('/')));
    }
    const std::string where = size.Text() + " " + step + ": ";
    EXPECT_EQ(outlined,
              inHand.empty() ? std::vector<std::string>{} : std::vector<std::string>{inHand})
        << where << "outlined cards";
    const Box* held = nullptr;
    const Box* resting = nullptr;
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

// The win screen names the farm, rates it and says what comes next, in rows that never run
// into each other.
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
    EXPECT_EQ(seen.size(), 9u) << size.Text();  // three stars
    for (std::size_t i = 0; i < seen.size(); ++i)
        for (std::size_t j = i + 1; j < seen.size(); ++j)
            EXPECT_FALSE(seen[i].second.Overlaps(seen[j].second))
                << size.Text() << ": " << seen[i].first << " runs into " << seen[j].first;
    auto text = [&](const char* name) {
        for (const auto& e : d.elements)
            if (e.value("name", "") == name) return e.value("text", "");
        return std::string();
    };
    EXPECT_EQ(text("FinishedFarm"), "Backyard finished");
    EXPECT_EQ(text("NextFarm").rfind("Next: Smokehouse\nNew cuts: ", 0), 0u) << text("NextFarm");
    EXPECT_EQ(text("EarnedHere").rfind("Earned $", 0), 0u) << text("EarnedHere");
}

class LayoutAtSize : public ::testing::TestWithParam<Size> {};

TEST_P(LayoutAtSize, EverythingFitsAtEachStepOfAFirstSession) {
    const Size size = GetParam();
    TempFolder folder;
    struct Step {
        const char* name;
        const char* script;
        std::vector<std::string> options;
        // What the screen must show at this step: a widget pushed wholly off the screen is
        // left out of the dump, so the rules above alone would never see it.
        std::vector<std::string> shown = {};
    };
    const std::vector<std::string> playing = {
        "MoneyCounter", "Money", "FarmName",    "SoundToggle",    "HapticToggle",    "Patty",
        "Sausage",      "Stick", "HarvestTool", "UpgradesButton", "Unlock East Plot"};
    // A first session: the farm as it opens, a cut planted, cooking, ready, harvested (the
    // money that comes in announces new cuts), the tongs, a plot bought, the upgrade menu.
    const Step steps[] = {
        {"fresh", "wait 0.5\n", {}, {"TapToPlay", "MoneyCounter", "Patty", "UpgradesButton"}},
        {"planted", "select Patty\ndrag-cells 0,0 0,1\nwait 1\n", {}},
        {"cooking", "select Patty\ndrag-cells 0,0 0,1\nwait 3\n", {}},
        {"ready", "select Patty\ndrag-cells 0,0\nwait 7\n", {}},
        {"harvest", "select Patty\ndrag-cells 0,0\nwait 7\npress-cell 0,0\nwait 2.5\n", {}},
        {"tongs", "select Patty\ndrag-cells 0,0\nharvest-tool\nwait 1\n", {}},
        {"plot", "buy-plot\nwait 2\n", {"--dev", "add-money"}},
        {"menu",
         "select Patty\ndrag-cells 0,0\ntap-ui UpgradesButton\nwait 1\n",
         {},
         {"UpgradeMenu", "CloseUpgrades", "BuyCookingSpeedUpgrade", "BuyEarningsUpgrade",
          "BuyFullPlotBonusUpgrade", "Effect", "MoneyCounter"}},
        {"bonus",
         "select Patty\ndrag-cells 0,0 0,2 1,2 1,0 2,0 2,2\nwait 1\n",
         {"--dev", "add-money"}},
        {"win",
         "buy-plot\nwait 1.5\nbuy-plot\nwait 1.5\nbuy-plot\nwait 3\n",
         {"--dev", "add-money", "--dev", "add-money", "--dev", "add-money"},
         {"WinScreen", "FinishTime", "ContinueButton"}},
    };
    for (const Step& step : steps) {
        Dump d = Play(folder, step.name, size, step.script, false, step.options);
        ASSERT_EQ(d.run.exitCode, 0) << step.name << ": " << d.run.err;
        ASSERT_GT(d.elements.size(), 10u) << step.name;
        for (const std::string& fault : Faults(d, size))
            ADD_FAILURE() << size.Text() << " " << step.name << ": " << fault;
        std::vector<std::string> wanted = step.shown;
        const std::string name = step.name;
        if (name != "menu" && name != "win")
            wanted.insert(wanted.end(), playing.begin(), playing.end());
        // The plot bought, the next one is on sale; the developers' money reaches every cut and
        // the catalogue went to the newest (the slow cut, last in the list).
        if (name == "plot") {
            std::replace(wanted.begin(), wanted.end(), std::string("Unlock East Plot"),
                         std::string("Unlock South Plot"));
            std::replace(wanted.begin(), wanted.end(), std::string("Patty"),
                         std::string("Brisket"));
        }
        for (const std::string& name : wanted)
            EXPECT_NE(Find(d, name), nullptr)
                << size.Text() << " " << step.name << ": " << name << " is not on the screen";
        if (std::string(step.name) == "win") WinScreenReads(d, size);
        if (name == "planted" || name == "cooking") MarksTheCardInHand(d, size, name, "Patty");
        if (name == "fresh" || name == "tongs") MarksTheCardInHand(d, size, name, "");
        if (name != "menu" && name != "win") HintsAtHiddenCards(d, size, name, "Patty", "Brisket");
        // The upgrades button carries its dot exactly while money reaches a tier: never on a
        // fresh farm's $15, always with the developer's money.
        const bool rich = !step.options.empty();
        if (std::string(step.name) == "fresh" || std::string(step.name) == "plot") {
            EXPECT_EQ(Find(d, "UpgradesBadge") != nullptr, rich) << size.Text() << " " << step.name;
        }
        // A plot on offer shows its lock, its price and how near the money is to it.
        if (std::string(step.name) == "fresh") {
            EXPECT_NE(Find(d, "Lock"), nullptr) << size.Text();
            EXPECT_NE(Find(d, "TagFill"), nullptr) << size.Text();
        }
    }
    // The harvest's money announced a cut, and the full plot its bonus: both are on the
    // screen (and were held to the rules above).
    auto shows = [&](const char* step, const char* text) {
        const Step& s = *std::find_if(std::begin(steps), std::end(steps),
                                      [&](const Step& t) { return std::string(t.name) == step; });
        Dump d = Play(folder, std::string(step) + "-again", size, s.script, false, s.options);
        for (const auto& e : d.elements)
            if (e.value("text", "") == text) return true;
        return false;
    };
    EXPECT_TRUE(shows("harvest", "NEW!")) << size.Text();
    EXPECT_TRUE(shows("bonus", "GOT IT")) << size.Text();
    EXPECT_TRUE(shows("plot", "New plot open!")) << size.Text();
}

// The panels of a player's day keep the same rules: the welcome-back card after time away, the
// parting tip of the first session, the orders (their button and card, from the second farm on),
// the yard's page of the upgrade menu and the franchise's offer (its button and card, once the
// endless farm is bought up). Each step plays on in the data folder its set-up left.
TEST_P(LayoutAtSize, ThePanelsOfAPlayersDayKeepTheRules) {
    const Size size = GetParam();
    TempFolder folder;
    const std::vector<std::string> money = {"--dev", "add-money"};
    const std::string toSmokehouse =
        "buy-plot\nbuy-plot\nbuy-plot\nwait 6\ntap-ui ContinueButton\nwait 3\nquit\n";
    struct Step {
        const char* name;   // the data folder is the set-up's
        const char* setUp;  // a run before, in the same folder; "" for none
        std::vector<std::string> setUpOptions;
        const char* script;
        std::vector<std::string> options;
        const char* shows;  // a button the step must show
    };
    const Step steps[] = {
        {"away",
         "select Patty\ndrag-cells 0,0 0,2\nwait 1\nquit\n",
         {"--now", "2027-01-02T08:00:00Z"},
         "wait 0.5\n",
         {"--now", "2027-01-02T10:00:00Z"},
         "CloseWelcomeBack"},
        {"tip", "", {}, "wait 241\n", {}, "CloseSlowCutTip"},
        {"orders", toSmokehouse.c_str(), money, "wait 1\n", {}, "OrdersButton"},
        {"orders-card",
         toSmokehouse.c_str(),
         money,
         "tap-ui OrdersButton\nwait 1\n",
         {},
         "CloseOrders"},
        {"yard",
         "",
         {},
         "tap-ui UpgradesButton\nwait 1\ntap-ui YardTab\nwait 0.5\n",
         money,
         "BuyTrophy"},
    };
    for (const Step& step : steps) {
        if (*step.setUp) {
            Dump before = Play(folder, step.name, size, step.setUp, false, step.setUpOptions);
            ASSERT_EQ(before.run.exitCode, 0) << step.name << ": " << before.run.err;
        }
        Dump d = Play(folder, step.name, size, step.script, false, step.options);
        ASSERT_EQ(d.run.exitCode, 0) << step.name << ": " << d.run.err;
        EXPECT_NE(Find(d, step.shows), nullptr) << size.Text() << " " << step.name;
        for (const std::string& fault : Faults(d, size))
            ADD_FAILURE() << size.Text() << " " << step.name << ": " << fault;
    }

    // The franchise: a record on the endless farm, bought up with the developers' money.
    Dump fresh = Play(folder, "franchise", size, "quit\n");
    ASSERT_EQ(fresh.run.exitCode, 0) << fresh.run.err;
    const std::string save = folder.File("franchise-data") + "/Quendale.tarvo";
    auto dumped = RunProgram({GRILLFIELD_SAVE_TOOL, "dump", save});
    ASSERT_EQ(dumped.exitCode, 0) << dumped.err;
    nlohmann::json record = nlohmann::json::parse(dumped.out);
    record["level"] = 3;
    folder.Write("record.json", record.dump());
    ASSERT_EQ(
        RunProgram({GRILLFIELD_SAVE_TOOL, "write", folder.File("record.json"), save}).exitCode, 0);
    // Every plot of the endless farm, each once its tag is on offer.
    std::string buyUp;
    for (int plot = 1; plot < 12; ++plot) buyUp += "buy-plot\nwait 1.5\n";
    for (const auto& [script, shows] :
         {std::pair{buyUp, "FranchiseButton"},
          std::pair{std::string("tap-ui FranchiseButton\nwait 1\n"), "OpenFranchise"}}) {
        Dump d = Play(folder, "franchise", size, script, false, money);
        ASSERT_EQ(d.run.exitCode, 0) << d.run.err;
        EXPECT_NE(Find(d, shows), nullptr) << size.Text() << " " << shows;
        for (const std::string& fault : Faults(d, size))
            ADD_FAILURE() << size.Text() << " franchise " << shows << ": " << fault;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutAtSize,
                         ::testing::Values(Size{390, 844}, Size{540, 960}, Size{768, 1024},
                                           Size{844, 390}),
                         [](const auto& info) { return info.param.Text(); });

// Every farm as it arrives, at every size: its name over the field, and what a player can
// reach and read held to the same rules as the first farm's screens.
TEST_P(LayoutAtSize, EveryFarmSaysItsNameOnArrivalAndStaysReadable) {
    const Size size = GetParam();
    const nlohmann::json content = e2e::GameFolder::ShippedContent();
    const auto& order = content.at("levelOrder");
    for (std::size_t farm = 0; farm < order.size(); ++farm) {
        const std::string name = order[farm];
        e2e::GameFolder game;
        ASSERT_EQ(game.Play("quit\n").exitCode, 0);
        nlohmann::json record = game.Save();
        record["level"] = farm;
        ASSERT_TRUE(game.WriteSave(record));
        const std::string dumpFile = game.folder().File("farm.json");
        e2e::RunResult run =
            game.Play("wait 0.5\n", {"--size", size.Text(), "--ui-dump", dumpFile});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        Dump d;
        d.elements = nlohmann::json::parse(e2e::ReadFile(dumpFile), nullptr, false);
        ASSERT_TRUE(d.elements.is_array()) << name;
        bool named = false;
        for (const auto& e : d.elements)
            named = named || (e.value("name", "") == "FarmBanner" && e.value("text", "") == name);
        EXPECT_TRUE(named) << size.Text() << ": " << name << " does not say its name";
        // and the HUD names it too, beside the money, for as long as it is played.
        const nlohmann::json* kept = Find(d, "FarmName");
        EXPECT_TRUE(kept && kept->value("text", "") == name)
            << size.Text() << ": the HUD does not name " << name;
        for (const std::string& fault : ReachAndReading(d))
            ADD_FAILURE() << size.Text() << " " << name << ": " << fault;
        // A farm too big to show whole at that size is shown closer, never with smaller cells.
        int cells = 0;
        for (const auto& e : d.elements) {
            if (!e.value("cell", false)) continue;
            ++cells;
            const Box b = Box::Of(e);
            EXPECT_TRUE(b.w >= kFinger && b.h >= kFinger)
                << size.Text() << " " << name << " " << e.at("name") << " " << e.at("rect");
        }
        EXPECT_GT(cells, 0) << name;
    }
}

// The first farm's board fills what the bars leave of the screen, and every cell takes a
// finger, at the default view.
TEST_P(LayoutAtSize, TheFirstFarmsBoardFillsTheFreeAreaWithCellsAFingerCanTake) {
    const Size size = GetParam();
    TempFolder folder;
    Dump d = Play(folder, "board", size, "wait 0.5\n");
    ASSERT_EQ(d.run.exitCode, 0) << d.run.err;
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9, barBottom = 0;
    int cells = 0;
    for (const auto& e : d.elements) {
        const Box b = Box::Of(e);
        if (e.value("name", "") == "MoneyCounter") barBottom = b.y + b.h;
        if (!e.value("cell", false)) continue;
        ++cells;
        EXPECT_GE(b.w, kFinger) << size.Text() << " " << e.at("name");
        EXPECT_GE(b.h, kFinger) << size.Text() << " " << e.at("name");
        left = std::min(left, b.x);
        right = std::max(right, b.x + b.w);
        top = std::min(top, b.y);
        bottom = std::max(bottom, b.y + b.h);
    }
    ASSERT_EQ(cells, 36);
    if (size.width < size.height && size.width <= 540) {
        EXPECT_GE(right - left, 0.9 * size.width) << size.Text();
    }
    if (size.width > size.height) {
        EXPECT_GE(bottom - top, 0.9 * (size.height - barBottom)) << size.Text();
    }
}

// A browser bar that comes and goes, a phone turned and turned back: the picture after the
// change is the one a game started at the new size draws.
TEST(LayoutTest, AResizeDrawsWhatAFreshStartAtThatSizeDraws) {
    TempFolder folder;
    struct Case {
        const char* name;
        Size from, to;
    };
    const Case cases[] = {{"bar", {390, 844}, {390, 780}},
                          {"turned", {390, 844}, {844, 390}},
                          {"back", {844, 390}, {390, 844}}};
    for (const Case& c : cases) {
        Dump fresh = Play(folder, std::string(c.name) + "-fresh", c.to,
                          "wait 1\nresize " + c.to.Text() + "\n", true);
        Dump turned = Play(folder, std::string(c.name) + "-turned", c.from,
                           "wait 1\nresize " + c.to.Text() + "\n", true);
        ASSERT_EQ(fresh.run.exitCode, 0) << fresh.run.err;
        ASSERT_EQ(turned.run.exitCode, 0) << turned.run.err;
        ASSERT_EQ(fresh.elements.size(), turned.elements.size()) << c.name;
        for (std::size_t i = 0; i < fresh.elements.size(); ++i) {
            const auto& a = fresh.elements[i];
            const auto& b = turned.elements[i];
            EXPECT_EQ(a.at("path"), b.at("path")) << c.name;
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(a.at("rect")[k].get<double>(), b.at("rect")[k].get<double>(), 1.0)
                    << c.name << " " << a.at("path");
        }
        ASSERT_EQ(turned.picture.width(), c.to.width);
        ASSERT_EQ(turned.picture.height(), c.to.height);
        EXPECT_LT(turned.picture.ShareDifferent(fresh.picture,
                                                e2e::Region{0, 0, c.to.width, c.to.height}, 24),
                  0.01)
            << c.name;
    }
}

TEST(LayoutTest, BadSizesAreRefused) {
    for (const char* bad : {"390", "0x844", "390x", "ax844", "99999x10"}) {
        auto run = RunProgram({kGame, "--headless", "--frames", "1", "--size", bad});
        EXPECT_EQ(run.exitCode, 2) << bad;
        EXPECT_NE(run.err.find("--size needs WIDTHxHEIGHT"), std::string::npos) << run.err;
    }
    auto windowed = RunProgram({kGame, "--size", "390x844"});
    EXPECT_EQ(windowed.exitCode, 2);
    EXPECT_NE(windowed.err.find("for --headless runs"), std::string::npos) << windowed.err;
}

}  // namespace
