/*
 * Runs the game headless at a given screen size, reads back the UI elements it dumped, and judges
 * them by geometry. Play produces the Dump; Faults applies the full set of screen rules to it,
 * starting with those of ReachAndReading, which can also be used alone. Both return readable
 * sentences rather than failing a test, so an empty list means no rule was broken. The rules rest
 * on element paths to tell a part from its parent, and Faults takes the order of the dump as the
 * order of drawing, later over earlier.
 */
#include "support/LayoutDump.h"

#include <algorithm>

namespace e2e {

namespace {
const std::string kGame = GRILLFIELD_BINARY;
}  // namespace

Dump Play(const TempFolder& folder, const std::string& name, Size size, const std::string& script,
          bool screenshot, const std::vector<std::string>& more) {
    // The name prefixes each file of this run, so runs under different names in one folder keep
    // apart, while a repeated name plays on in the same data folder.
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
    std::string text = ReadFile(folder.File(name + ".json"));
    // Without a dump file the elements stay an empty array, in which the rules find no faults;
    // whether the run itself worked is told by dump.run.
    if (!text.empty()) dump.elements = nlohmann::json::parse(text, nullptr, false);
    if (screenshot) dump.picture = Picture::Load(folder.File(name + ".png"));
    return dump;
}

// The pointer leads into the dump, so it is good just as long as the dump lives and its elements
// are not changed.
const nlohmann::json* Find(const Dump& dump, const std::string& name) {
    for (const auto& e : dump.elements)
        if (e.value("name", "") == name) return &e;
    return nullptr;
}

// One pixel of slack at each edge: on a 400x800 screen a box from (1, 1) to (399, 799) still
// counts as covering it.
bool CoversTheScreen(const Box& b, Size size) {
    return b.x <= 1 && b.y <= 1 && b.x + b.w >= size.width - 1 && b.y + b.h >= size.height - 1;
}

bool Inside(const nlohmann::json& inner, const nlohmann::json& outer) {
    const std::string in = inner.at("path"), out = outer.at("path");
    // The slash must follow the outer path, so "A/Card/Icon" is inside "A/Card" but "A/Card2" is
    // not. The length test comes first, which keeps the index in range and means an element is not
    // inside itself.
    return in.size() > out.size() && in.compare(0, out.size(), out) == 0 && in[out.size()] == '/';
}

double LineHeight(const nlohmann::json& e) {
    const std::string text = e.value("text", "");
    const double lines = 1 + static_cast<double>(std::count(text.begin(), text.end(), '\n'));
    // Lines after the first add 1.15 line heights each. Three lines measuring 33 in all give 33 /
    // (1 + 1.15 * 2) = 10, which is below kSmallestText.
    return e.at("textSize")[1].get<double>() / (1 + 1.15 * (lines - 1));
}

std::vector<std::string> ReachAndReading(const Dump& d) {
    std::vector<std::string> faults;
    const auto& all = d.elements;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto& e = all[i];
        if (e.value("cell", false)) continue;
        const std::string name = e.at("path");
        // The uncut rectangle is measured where there is one, so a button partly hidden by a mask
        // is not reported as too small.
        const Box whole = Box::Of(e, e.contains("fullRect") ? "fullRect" : "rect");
        if (e.at("interactive").get<bool>() && (whole.w < kFinger - 0.5 || whole.h < kFinger - 0.5))
            faults.push_back(name + " is smaller than a finger: " + e.at("rect").dump());
        if (e.contains("textSize") && LineHeight(e) < kSmallestText - 0.05)
            faults.push_back(name + " \"" + e.value("text", "") + "\" is " +
                             std::to_string(LineHeight(e)) + " px high");
        // From here on just labels in the world that nothing covers are held against the panels.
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
    // The loop runs to the end, so the last Coin and the last Money count, unlike Find, which
    // returns the first.
    for (const auto& e : all) {
        if (e.value("name", "") == "Coin") coin = &e;
        if (e.value("name", "") == "Money") money = &e;
    }
    if (coin && money) {
        const Box c = Box::Of(*coin), m = Box::Of(*money);
        // The text is taken as centred in its box: a box at 100 that is 80 wide with 50 of text
        // starts it at 115, so the coin must end at 111 or before.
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
        // This can hold just when fullRect exists, since whole is otherwise b itself; that is why
        // the message may read fullRect without asking.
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
            // A button's own parts and the parents it sits in overlap it by design.
            if (j == i || Inside(o, e) || Inside(e, o) || !b.Overlaps(Box::Of(o))) continue;
            if (j < i && CoversTheScreen(Box::Of(o), size)) continue;
            const bool button = o.at("interactive").get<bool>();
            const bool drawnOver = j > i && (o.at("hit").get<bool>() || o.contains("textSize"));
            // Both cases need the other element to come later, so two overlapping buttons at 3 and
            // 7 are reported once, under 3. Something that is not a button counts when it takes
            // hits or carries text; plain decoration does not.
            if ((button && j > i) || (!button && drawnOver))
                faults.push_back(name + " is overlapped by " + o.at("path").get<std::string>());
        }
    }
    // A card's "NEW!" sticker leaves the card's picture and its own labels readable.
    for (const auto& marker : all) {
        if (marker.value("name", "") != "New") continue;
        const std::string path = marker.at("path");
        // The sticker's parent is the card: "Row/Card/New" gives "Row/Card".
        const std::string card = path.substr(0, path.rfind('/'));
        for (const auto& e : all) {
            const bool read = e.contains("textSize") || e.value("name", "") == "Picture";
            if (!read || Inside(e, marker)) continue;
            const std::string name = e.at("path");
            // The added slash keeps the match to this card's parts; "Row/Card2/Picture" does not
            // start with "Row/Card/".
            if (name.compare(0, card.size() + 1, card + "/") != 0) continue;
            if (Box::Of(marker).Overlaps(Box::Of(e)))
                faults.push_back(path + " covers " + name + " \"" + e.value("text", "") + "\"");
        }
    }
    return faults;
}

}  // namespace e2e
