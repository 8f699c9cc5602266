#include "content/ContentReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <set>
#include <utility>

#include "content/ComponentSettings.h"
#include "content/ContentError.h"
#include "content/JsonField.h"
#include "content/NameTable.h"
#include "core/CropKinds.h"
#include "look/CutMeshes.h"
#include "look/SettingProps.h"
#include "look/YardDecorationLooks.h"
#include "upgrades/UpgradeKinds.h"

namespace gf {

// The pointer refers into the crops vector, so adding a crop can leave it dangling. Null means no
// crop has that name.
const CropContent* GameContent::FindCrop(const std::string& name) const {
    for (const auto& crop : crops)
        if (crop.name == name) return &crop;
    return nullptr;
}

const nlohmann::json& GameContent::Settings(const std::string& component) const {
    // Static, because the function returns a reference that must outlive the call when the
    // component has no settings.
    static const nlohmann::json empty = nlohmann::json::object();
    auto it = settings.find(component);
    return it == settings.end() ? empty : it->second;
}

namespace {

// Prices and earnings; what a player holds is a 32-bit amount.
constexpr std::int64_t kMostMoney = 100'000'000;
// Growing times and star times: a day is longer than anything a grill needs.
constexpr std::int32_t kMostSeconds = 24 * 60 * 60;
constexpr std::int32_t kShortestSlowCut = 20 * 60, kLongestSlowCut = 8 * 60 * 60;
// The shipped file is a few kilobytes; a file of megabytes is no content of ours.
constexpr off_t kMostContentBytes = 4 * 1024 * 1024;

std::string CellName(Coord c) {
    return "(" + std::to_string(c.Row) + ", " + std::to_string(c.Column) + ")";
}

// Every cell is a scene object with its collider, meshes, materials and effects, so a few
// bytes of "rows": 1000 would ask for a million of them. A phone shows a field of a few dozen
// cells; this leaves room for far larger farms and none for a runaway one.
constexpr std::int32_t kMostRowsOrColumns = 64;

// A plot gives its cells either as a rectangle or as a list of pairs. Both forms keep rows and
// columns within 0 to 63, and both yield at least one cell.
std::vector<Coord> ReadPlotCells(const JsonField& plot) {
    constexpr std::int32_t kLast = kMostRowsOrColumns - 1;
    std::vector<Coord> cells;
    if (auto rect = plot.Optional("rect")) {
        if (plot.Has("cells")) plot.Fail("give either rect or cells, not both");
        std::int32_t row = (*rect)["row"].Int(0, kLast);
        std::int32_t column = (*rect)["column"].Int(0, kLast);
        // The limit shrinks with the starting row so that the last row stays inside the field:
        // from row 60 at most 4 rows fit, ending at 63.
        std::int32_t rows = (*rect)["rows"].Int(1, kMostRowsOrColumns - row);
        std::int32_t columns = (*rect)["columns"].Int(1, kMostRowsOrColumns - column);
        for (std::int32_t r = row; r < row + rows; ++r)
            for (std::int32_t c = column; c < column + columns; ++c) cells.emplace_back(r, c);
        return cells;
    }
    JsonField list = plot["cells"];
    if (list.Size() == 0) list.Fail("must hold at least one cell");
    for (const auto& cell : list.Items()) {
        if (cell.Size() != 2) cell.Fail("must be [row, column]");
        cells.emplace_back(cell.At(0).Int(0, kLast), cell.At(1).Int(0, kLast));
    }
    return cells;
}

// Reads the plots and their prices, then derives the field's size from the cells themselves. A
// level's own grid passes through here too, so it obeys the same rules as the shared one.
GridContent ReadGrid(const JsonField& grid) {
    GridContent out;
    if (auto size = grid.Optional("cellSize")) out.cellSize = size->Float(0.1, 10);
    // Read after cellSize, since the gap may be at most half of it: a cell size of 1 allows a gap
    // up to 0.5.
    if (auto gap = grid.Optional("cellGap")) out.cellGap = gap->Float(0, out.cellSize * 0.5);
    JsonField plots = grid["plots"];
    if (plots.Size() == 0) plots.Fail("must hold at least one plot");

    // Holds the cells of all plots together, for finding both overlaps and holes.
    std::set<std::pair<std::int32_t, std::int32_t>> seen;
    std::int32_t maxRow = -1, maxColumn = -1;
    std::size_t index = 0;
    for (const auto& plot : plots.Items()) {
        PlotContent p;
        p.name = plot.StringOr("name", "Plot " + std::to_string(index + 1));
        p.initiallyLocked = plot.BoolOr("locked", false);
        p.cells = ReadPlotCells(plot);
        for (Coord c : p.cells) {
            // A cell listed twice within one plot is caught here as well.
            if (!seen.insert({c.Row, c.Column}).second)
                plot.Fail("cell " + CellName(c) + " belongs to more than one plot");
            maxRow = std::max(maxRow, c.Row);
            maxColumn = std::max(maxColumn, c.Column);
        }
        out.plots.push_back(std::move(p));
        ++index;
    }
    // Sizes are one more than the largest index: a farthest cell of (3, 4) makes 4 rows and 5
    // columns. Each plot has at least one cell, so the starting -1 never survives to this point.
    out.rows = maxRow + 1;
    out.columns = maxColumn + 1;
    // The map's limits are the largest row and column, so a hole would be a cell the
    // placement believes exists.
    for (std::int32_t r = 0; r < out.rows; ++r)
        for (std::int32_t c = 0; c < out.columns; ++c)
            if (!seen.count({r, c}))
                plots.Fail("the cells must fill the rectangle from (0, 0) to " +
                           CellName(Coord(maxRow, maxColumn)) + "; " + CellName(Coord(r, c)) +
                           " is missing");

    JsonField prices = grid["prices"];
    for (const auto& price : prices.Items()) out.prices.push_back(price.Int(0, kMostMoney));
    // Prices are required for initially unlocked plots too, and extra prices are kept.
    if (out.prices.size() < out.plots.size())
        prices.Fail("needs a price for every plot: " + std::to_string(out.plots.size()) +
                    " plots, " + std::to_string(out.prices.size()) + " prices");
    return out;
}

CropContent ReadCrop(const JsonField& crop) {
    CropContent out;
    JsonField name = crop["name"];
    out.name = name.String();
    if (!IsCropKindName(out.name)) name.Fail(NotOneOf(kCropKindNames, out.name));
    JsonField size = crop["size"];
    out.size =
        Coord(size["rows"].Int(1, kMostRowsOrColumns), size["columns"].Int(1, kMostRowsOrColumns));
    // A day of growing is already more than a session; the earning times the largest bonus
    // stays far inside the money's 32 bits.
    out.price = crop["price"].Int(0, kMostMoney);
    out.growingTime = crop["growingTime"].Int(0, kMostSeconds);
    out.earning = crop["earning"].Int(0, kMostMoney);
    if (auto bonus = crop.Optional("bonusMultiplier")) out.bonusMultiplier = bonus->Float(1, 10);
    out.slow = crop.BoolOr("slow", false);
    // Long enough to leave it while away, and ripe within the longest time away that counts.
    if (out.slow && (out.growingTime < kShortestSlowCut || out.growingTime > kLongestSlowCut))
        crop["growingTime"].Fail("of a slow cut must be from " + std::to_string(kShortestSlowCut) +
                                 " to " + std::to_string(kLongestSlowCut) + " s, got " +
                                 std::to_string(out.growingTime));
    if (auto look = crop.Optional("look")) {
        JsonField mesh = (*look)["mesh"];
        out.look.mesh = mesh.String();
        if (!FindCutMesh(out.look.mesh)) mesh.Fail(NotOneOf(kCutMeshes, out.look.mesh));
        out.look.raw = look->ColorOr("raw", out.look.raw);
        out.look.cooked = look->ColorOr("cooked", out.look.cooked);
        out.look.outline = look->ColorOr("outline", out.look.outline);
    } else {
        crop.Fail("look is missing");
    }
    return out;
}

// Where a farm's grill stands; every member may be left out for the default.
SettingContent ReadSetting(const JsonField& setting) {
    SettingContent out;
    if (auto grill = setting.Optional("grill")) {
        const std::string style = grill->String();
        const GrillStyleName* row = FindGrillStyle(style);
        if (!row) grill->Fail(NotOneOf(kGrillStyles, style));
        out.grill = row->style;
    }
    out.sky = setting.ColorOr("sky", out.sky);
    out.ground = setting.ColorOr("ground", out.ground);
    out.body = setting.ColorOr("body", out.body);
    out.trim = setting.ColorOr("trim", out.trim);
    out.coals = setting.ColorOr("coals", out.coals);
    out.grass = setting.ColorOr("grass", out.grass);
    out.flowers = setting.ColorOr("flowers", out.flowers);
    out.wood = setting.ColorOr("wood", out.wood);
    out.fence = setting.ColorOr("fence", out.fence);
    if (auto props = setting.Optional("props")) {
        for (const auto& entry : props->Items()) {
            std::string name = entry.String();
            if (!FindSettingProp(name)) entry.Fail(NotOneOf(kSettingProps, name));
            out.props.push_back(name);
        }
    }
    return out;
}

// What a tier's value may be, by the effect it has. Cooking speed divides growing times and
// the earnings multiply money, so both stay clear of 0 and of a grill that is done at once; a
// full plot's multiplier stands in for a crop's own, which lies in the same range; the example
// row does nothing with its value.
struct TierRange {
    double least, most;
};

TierRange TierRangeOf(const std::string& type) {
    if (type == "CookingSpeedUpgrade") return {0.1, 10};
    if (type == "EarningsUpgrade") return {0.1, 10};
    if (type == "FullPlotBonusUpgrade") return {1, 10};
    return {-1e6, 1e6};
}

// A level's farm: its field, its cuts, its star times and whether it ends.
void ReadFarm(const JsonField& level, const GameContent& content, LevelContent& out) {
    if (auto grid = level.Optional("grid")) {
        // The cuts are shaped once for the whole game, so every field shares one cell size.
        for (const char* shared : {"cellSize", "cellGap"})
            if (grid->Has(shared)) (*grid)[shared].Fail("is set once, in the top-level grid");
        out.grid = ReadGrid(*grid);
        out.grid.cellSize = content.grid.cellSize;
        out.grid.cellGap = content.grid.cellGap;
    } else {
        out.grid = content.grid;
    }
    if (auto crops = level.Optional("crops")) {
        if (crops->Size() == 0) crops->Fail("must name at least one kind");
        for (const auto& entry : crops->Items()) {
            std::string name = entry.String();
            if (!content.FindCrop(name)) entry.Fail("names no crop kind: \"" + name + "\"");
            out.crops.push_back(name);
        }
    }
    if (auto stars = level.Optional("starSeconds")) {
        if (stars->Size() != 2) stars->Fail("must be [seconds for three stars, for two]");
        std::int32_t three = stars->At(0).Int(1, kMostSeconds);
        std::int32_t two = stars->At(1).Int(three, kMostSeconds);
        out.starSeconds = {three, two};
    }
    out.endless = level.BoolOr("endless", false);
    if (auto setting = level.Optional("setting")) out.setting = ReadSetting(*setting);
}

// Walks the text once without building anything, before the document is built: the build
// (and the document's copies and teardown) must never meet nesting that deep, and a number past
// a double's range is an error here with the place it stands.
class JsonScreen : public nlohmann::json_sax<nlohmann::json> {
  public:
    static constexpr std::size_t kDeepest = 64;

    explicit JsonScreen(std::string file) : file_(std::move(file)) {}

    void Check(const std::string& text) {
        nlohmann::json::sax_parse(text, this, nlohmann::json::input_format_t::json, true);
        if (!error_.empty()) throw ContentError(error_);
    }

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(false); }
    bool key(string_t& name) override {
        levels_.back().at = name;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& e) override {
        constexpr int kNumberOutOfRange = 406;
        // nlohmann's message starts with its own tag; the place is what helps.
        error_ = e.id == kNumberOutOfRange
                     ? file_ + ": " + Path() + ": the number " + token + " is out of range"
                     : file_ + ": not valid JSON at byte " + std::to_string(position);
        return false;
    }

  private:
    struct Level {
        bool array = false;
        std::size_t next = 0;  // an array's next index
        std::string at;        // the member or entry being read
    };

    // An array's entries are named by their index as they come.
    bool Value() {
        if (!levels_.empty() && levels_.back().array)
            levels_.back().at = "[" + std::to_string(levels_.back().next++) + "]";
        return true;
    }
    bool Open(bool array) {
        Value();
        if (levels_.size() == kDeepest) {
            error_ = file_ + ": " + Path() + ": nested more than " + std::to_string(kDeepest) +
                     " levels deep";
            return false;
        }
        levels_.push_back({array, 0, {}});
        return true;
    }
    bool Close() {
        levels_.pop_back();
        return true;
    }
    // The path of what is being read, as the checks name fields ("crops[2].size").
    std::string Path() const {
        std::string path;
        for (const Level& level : levels_) {
            if (level.at.empty()) continue;
            if (!path.empty() && level.at[0] != '[') path += '.';
            path += level.at;
        }
        return path.empty() ? std::string("(top)") : path;
    }

    std::string file_;
    std::string error_;
    std::vector<Level> levels_;
};

}  // namespace

GameContent ContentReader::ReadText(const std::string& text, const std::string& file) {
    JsonScreen(file).Check(text);
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw ContentError(file + ": not valid JSON (" + std::string(e.what()) + ")");
    }
    auto asked = std::make_shared<JsonField::KeysAsked>();
    JsonField root(doc, file, "", asked);
    if (!doc.is_object()) root.Fail("must be an object");

    GameContent content;
    content.file = file;
    content.grid = ReadGrid(root["grid"]);

    JsonField crops = root["crops"];
    if (crops.Size() == 0) crops.Fail("must hold at least one crop kind");
    for (const auto& crop : crops.Items()) {
        CropContent c = ReadCrop(crop);
        if (content.FindCrop(c.name)) crop["name"].Fail("\"" + c.name + "\" is listed twice");
        content.crops.push_back(std::move(c));
    }
    content.alternativeEconomy = root.BoolOr("alternativeEconomy", false);

    JsonField levels = root["levels"];
    bool anyPlayable = false;
    std::set<std::string> levelNames;
    for (const auto& level : levels.Items()) {
        LevelContent l;
        l.levelName = level["levelName"].String();
        l.isTutorialLevel = level.BoolOr("isTutorialLevel", false);
        if (!levelNames.insert(l.levelName).second)
            level["levelName"].Fail("\"" + l.levelName + "\" is listed twice");
        ReadFarm(level, content, l);
        anyPlayable = anyPlayable || !l.isTutorialLevel;
        content.levels.push_back(std::move(l));
    }
    // Tutorial levels are dropped once played; with nothing else the level list runs dry.
    if (!anyPlayable) levels.Fail("needs at least one level that is not a tutorial");

    if (auto order = root.Optional("levelOrder")) {
        for (const auto& entry : order->Items()) {
            std::string name = entry.String();
            if (!levelNames.count(name)) entry.Fail("names no level: \"" + name + "\"");
            content.levelOrder.push_back(name);
        }
    }
    if (auto type = root.Optional("loadingType")) {
        const std::string name = type->String();
        const LoadTypeName* row = FindLoadType(name);
        if (!row) type->Fail(NotOneOf(kLoadTypes, name));
        content.loadingType = row->type;
    }

    JsonField money = root["moneyPerLevel"];
    for (const auto& amount : money.Items()) content.moneyPerLevel.push_back(amount.Int());
    if (content.moneyPerLevel.empty()) money.Fail("must hold at least one amount");

    if (auto upgrades = root.Optional("upgrades")) {
        for (const auto& upgrade : upgrades->Items()) {
            UpgradeContent u;
            JsonField type = upgrade["type"];
            u.type = type.String();
            if (!IsUpgradeKindName(u.type)) type.Fail(NotOneOf(kUpgradeKinds, u.type));
            u.title = upgrade.StringOr("title", u.type);
            JsonField tiers = upgrade["tiers"];
            const TierRange range = TierRangeOf(u.type);
            for (const auto& tier : tiers.Items()) {
                JsonField value = tier["value"];
                u.tiers.push_back(
                    {tier["price"].Int(0, kMostMoney), value.Float(range.least, range.most)});
            }
            // A table of one tier has nothing to buy and divides its bar by zero.
            if (u.tiers.size() < 2)
                tiers.Fail("needs at least two tiers, got " + std::to_string(u.tiers.size()));
            content.upgrades.push_back(std::move(u));
        }
    }

    if (auto decorations = root.Optional("decorations")) {
        for (const auto& entry : decorations->Items()) {
            DecorationContent d;
            JsonField name = entry["name"];
            d.name = name.String();
            if (!FindYardDecorationLook(d.name)) name.Fail(NotOneOf(kYardDecorationLooks, d.name));
            for (const DecorationContent& before : content.decorations)
                if (before.name == d.name) name.Fail("\"" + d.name + "\" is listed twice");
            d.title = entry.StringOr("title", d.name);
            d.price = entry["price"].Int(1, kMostMoney);
            if (auto growth = entry.Optional("priceGrowth"))
                d.priceGrowth = growth->Float(1.01, 10);
            content.decorations.push_back(std::move(d));
        }
    }

    if (auto settings = root.Optional("settings")) {
        ComponentSettings::Check(*settings);
        for (const auto& [name, value] : settings->raw().items()) content.settings[name] = value;
    }
    asked->RefuseTheRest();
    return content;
}

GameContent ContentReader::ReadFile(const std::string& path) {
    // Opened without waiting (a FIFO would wait for a writer) and looked at before a byte is
    // read: only a regular file of a sensible size is content.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) throw ContentError(path + ": cannot be read (" + std::strerror(errno) + ")");
    struct stat st {};
    std::string error;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = path + ": is not a regular file";
    } else if (st.st_size > kMostContentBytes) {
        error = path + ": is larger than " + std::to_string(kMostContentBytes) +
                " bytes, too large to be content";
    }
    std::string text;
    if (error.empty()) {
        text.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        while (got < text.size()) {
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) error = path + ": cannot be read (" + std::strerror(errno) + ")";
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        text.resize(got);
    }
    ::close(fd);
    if (!error.empty()) throw ContentError(error);
    return ReadText(text, path);
}

}  // namespace gf
