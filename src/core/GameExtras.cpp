/*
 * Turns the extras into JSON text and back, and keeps the crop bonuses within the limits the
 * loading side enforces. Saving runs from Serialize through ToJson. Loading runs from Deserialize
 * through FromJson, which passes list elements to ReadOrder and ReadCropBonus. They all report
 * into one shared error string, and a false result travels up until FromJson returns nullptr.
 * Member names and limits must agree on both sides, or a saved file will not load again.
 */
#include "core/GameExtras.h"

#include <cmath>
#include <limits>

namespace gf {

namespace {

// A name longer than this is not a crop kind of ours.
constexpr size_t kLongestName = 64;
// Far beyond any order or reward; a file with more is not ours.
constexpr double kMostAmount = 1e15;
// Far beyond any full-plot bonus a farm or a tier gives.
constexpr double kMostBonus = 1000;

// A member reader that remembers the first fault.
struct Reader {
    // Held by reference, as is the error string, so a Reader must not outlive the object it reads.
    const nlohmann::json& j;
    std::string prefix;
    std::string& error;

    // Gives nullptr for a missing member. A member that is present but null is still found, and so
    // fails the type check of its reader.
    const nlohmann::json* Find(const char* name) const {
        auto it = j.find(name);
        return it == j.end() ? nullptr : &*it;
    }
    // The result is false in every case, so a caller can report and leave in one return statement.
    // The error has to be empty before the first read, or the new fault is not recorded.
    bool Fail(const char* name, const std::string& what) {
        if (error.empty()) error = prefix + name + ": " + what;
        return false;
    }
    // A missing member counts as success and leaves out as it was, which is how defaults survive.
    // Both bounds are inclusive, and out is written only after all checks pass.
    bool Number(const char* name, double& out, double low, double high) {
        const nlohmann::json* v = Find(name);
        if (!v) return true;
        if (!v->is_number() || !std::isfinite(v->get<double>()))
            return Fail(name, "must be a number");
        const double x = v->get<double>();
        if (x < low)
            return Fail(name, "must not be below " + std::to_string(static_cast<int64_t>(low)));
        if (x > high) return Fail(name, "is out of range");
        out = x;
        return true;
    }
    // Starts from the present value of out, so a missing member passes through and is written back
    // unchanged. 2.0 is accepted as 2, while 2.5 is refused. The cast comes after the range check,
    // so the bounds given must fit Int; they must also stay below 2^53, where a double still holds
    // each whole number exactly.
    template <class Int>
    bool Whole(const char* name, Int& out, double low, double high) {
        double x = static_cast<double>(out);
        if (!Number(name, x, low, high)) return false;
        if (x != std::floor(x)) return Fail(name, "must be a whole number");
        out = static_cast<Int>(x);
        return true;
    }
    bool Bool(const char* name, bool& out) {
        const nlohmann::json* v = Find(name);
        if (!v) return true;
        if (!v->is_boolean()) return Fail(name, "must be true or false");
        out = v->get<bool>();
        return true;
    }
    // The length is counted in bytes, not characters: 64 pass, 65 do not. An empty text is
    // accepted.
    bool Text(const char* name, std::string& out) {
        const nlohmann::json* v = Find(name);
        if (!v) return true;
        if (!v->is_string() || v->get_ref<const std::string&>().size() > kLongestName)
            return Fail(name, "must be a short text");
        out = v->get<std::string>();
        return true;
    }
};

bool ReadOrder(const nlohmann::json& j, const std::string& prefix, DailyOrder& order,
               std::string& error) {
    if (!j.is_object()) {
        error = prefix + ": must be an object";
        return false;
    }
    Reader r{j, prefix + ".", error};
    // An order without a kind is read as a harvest order. The three words compared below must
    // match those KindName writes.
    std::string kind = "harvest";
    if (!r.Text("kind", kind)) return false;
    if (kind == "harvest") {
        order.kind = DailyOrder::Kind::Harvest;
    } else if (kind == "fill") {
        order.kind = DailyOrder::Kind::Fill;
    } else if (kind == "earn") {
        order.kind = DailyOrder::Kind::Earn;
    } else {
        return r.Fail("kind", "must be harvest, fill or earn");
    }
    // The chain stops at the first fault. With the prefix "orders[1]", a target of 0 reports
    // "orders[1].target: must not be below 1". The reward is capped at the largest int32_t so that
    // the cast in Whole fits.
    return r.Text("crop", order.crop) && r.Whole("target", order.target, 1, kMostAmount) &&
           r.Whole("progress", order.progress, 0, kMostAmount) &&
           r.Whole("reward", order.reward, 0, std::numeric_limits<int32_t>::max()) &&
           r.Bool("done", order.done);
}

bool ReadCropBonus(const nlohmann::json& j, const std::string& prefix, CropBonuses& bonuses,
                   std::string& error) {
    if (!j.is_object()) {
        error = prefix + ": must be an object";
        return false;
    }
    Reader r{j, prefix + ".", error};
    int32_t level = -1, row = -1, column = -1;
    double multiplier = 0;
    // Whole and Number let a missing member pass, which would leave the -1 or 0 set above in the
    // key or the bonus. So here, unlike in an order, all four members are required first.
    for (const char* name : {"level", "row", "column", "multiplier"})
        if (!r.Find(name)) return r.Fail(name, "is missing");
    if (!r.Whole("level", level, 0, 1e6) || !r.Whole("row", row, 0, 1e6) ||
        !r.Whole("column", column, 0, 1e6) || !r.Number("multiplier", multiplier, 1, kMostBonus))
        return false;
    // The key order is level, row, column, as in KeepCropBonus and ToJson. If the list names the
    // same cell twice, the later entry wins.
    bonuses.insert_or_assign({level, row, column}, static_cast<float>(multiplier));
    return true;
}

}  // namespace

// The range test is written as a negation so that NaN, which fails both comparisons, is refused
// too. A value outside 1 to 1000 leaves an earlier bonus for the cell in place.
void GameExtras::KeepCropBonus(int32_t level, Coord startCell, float multiplier) {
    // Only what a file of ours can hold again is kept.
    if (!(multiplier >= 1 && multiplier <= kMostBonus)) return;
    const CropKey key{level, startCell.Row, startCell.Column};
    // FromJson refuses a list longer than kMostCropBonuses, so with 4096 entries a new cell is
    // dropped silently, while a cell already present can still be updated.
    if (cropBonuses.size() >= kMostCropBonuses && !cropBonuses.count(key)) return;
    cropBonuses.insert_or_assign(key, multiplier);
}

void GameExtras::ForgetCropBonus(int32_t level, Coord startCell) {
    cropBonuses.erase({level, startCell.Row, startCell.Column});
}

// An empty result means no bonus was kept for the cell, which differs from a kept bonus of 1.
std::optional<float> GameExtras::KeptCropBonus(int32_t level, Coord startCell) const {
    auto it = cropBonuses.find({level, startCell.Row, startCell.Column});
    if (it == cropBonuses.end()) return std::nullopt;
    return it->second;
}

const char* DailyOrder::KindName(Kind kind) {
    switch (kind) {
        case Kind::Harvest:
            return "harvest";
        case Kind::Fill:
            return "fill";
        case Kind::Earn:
            return "earn";
    }
    // Reached only by a value outside the enum; the cases above return for each named kind.
    return "harvest";
}

// An ordered_json keeps members in the order they are assigned, so the order of these statements
// is the order in the file.
nlohmann::ordered_json GameExtras::ToJson() const {
    nlohmann::ordered_json j;
    j["format"] = kFormat;
    j["lastSaveWallClock"] = lastSaveWallClock;
    j["ordersDay"] = ordersDay;
    j["streak"] = streak;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const DailyOrder& o : orders) {
        nlohmann::ordered_json order;
        order["kind"] = DailyOrder::KindName(o.kind);
        // For the other kinds crop is not written, so it comes back as an empty text.
        if (o.kind == DailyOrder::Kind::Harvest) order["crop"] = o.crop;
        order["target"] = o.target;
        order["progress"] = o.progress;
        order["reward"] = o.reward;
        order["done"] = o.done;
        list.push_back(std::move(order));
    }
    j["orders"] = std::move(list);
    j["slowCutSuggested"] = slowCutSuggested;
    j["franchiseLevel"] = franchiseLevel;
    j["franchiseBonus"] = franchiseBonus;
    j["lifetimeEarnings"] = lifetimeEarnings;
    nlohmann::ordered_json bought = nlohmann::ordered_json::object();
    for (const auto& [name, count] : decorations) bought[name] = count;
    j["decorations"] = std::move(bought);
    nlohmann::ordered_json bonuses = nlohmann::ordered_json::array();
    for (const auto& [key, multiplier] : cropBonuses) {
        nlohmann::ordered_json bonus;
        bonus["level"] = std::get<0>(key);
        bonus["row"] = std::get<1>(key);
        bonus["column"] = std::get<2>(key);
        // The float is widened to a double: 1.1f becomes about 1.100000024, and the cast in
        // ReadCropBonus gives the same float back.
        bonus["multiplier"] = multiplier;
        bonuses.push_back(std::move(bonus));
    }
    j["cropBonuses"] = std::move(bonuses);
    return j;
}

// All or nothing: the object is filled step by step, but the first fault drops it and returns
// nullptr, so a caller never sees half-read extras.
std::shared_ptr<GameExtras> GameExtras::FromJson(const nlohmann::json& j, std::string& error) {
    error.clear();
    if (!j.is_object()) {
        error = "must be a JSON object";
        return nullptr;
    }
    Reader r{j, "", error};
    int32_t format = kFormat;
    // Checked before the other members, so a file of another format is reported as such and not by
    // some member that differs. A missing format counts as the current one.
    if (!r.Whole("format", format, 0, 1e9)) return nullptr;
    if (format != kFormat) {
        error = "format: must be " + std::to_string(kFormat);
        return nullptr;
    }
    auto extras = std::make_shared<GameExtras>();
    if (!r.Number("lastSaveWallClock", extras->lastSaveWallClock, 0, 1e12) ||
        !r.Whole("ordersDay", extras->ordersDay, 0, 1e9) ||
        !r.Whole("streak", extras->streak, 0, 1e6) ||
        !r.Bool("slowCutSuggested", extras->slowCutSuggested) ||
        !r.Whole("franchiseLevel", extras->franchiseLevel, 0, 1e6) ||
        !r.Number("franchiseBonus", extras->franchiseBonus, 1, 1e6) ||
        !r.Number("lifetimeEarnings", extras->lifetimeEarnings, 0, 1e18))
        return nullptr;
    if (const nlohmann::json* list = r.Find("orders")) {
        if (!list->is_array() || list->size() > DailyOrder::kMostOrders) {
            error = "orders: must be a list of at most " + std::to_string(DailyOrder::kMostOrders);
            return nullptr;
        }
        for (size_t i = 0; i < list->size(); ++i) {
            DailyOrder order;
            if (!ReadOrder((*list)[i], "orders[" + std::to_string(i) + "]", order, error))
                return nullptr;
            extras->orders.push_back(std::move(order));
        }
    }
    if (const nlohmann::json* bought = r.Find("decorations")) {
        if (!bought->is_object() || bought->size() > kMostDecorations) {
            error = "decorations: must be an object of at most " +
                    std::to_string(kMostDecorations) + " names";
            return nullptr;
        }
        // Decoration names are data, not fixed members, so a second Reader over the inner object
        // looks each count up by its name and puts "decorations." before it in errors.
        Reader counts{*bought, "decorations.", error};
        for (const auto& [name, count] : bought->items()) {
            if (name.empty() || name.size() > kLongestName) {
                error = "decorations: a name must be a short text";
                return nullptr;
            }
            int32_t n = 0;
            if (!counts.Whole(name.c_str(), n, 0, kMostOfADecoration)) return nullptr;
            // A count of 0 is valid but not stored: from {"a": 0, "b": 2} only b is kept.
            if (n > 0) extras->decorations[name] = n;
        }
    }
    if (const nlohmann::json* list = r.Find("cropBonuses")) {
        if (!list->is_array() || list->size() > kMostCropBonuses) {
            error = "cropBonuses: must be a list of at most " + std::to_string(kMostCropBonuses);
            return nullptr;
        }
        for (size_t i = 0; i < list->size(); ++i) {
            if (!ReadCropBonus((*list)[i], "cropBonuses[" + std::to_string(i) + "]",
                               extras->cropBonuses, error))
                return nullptr;
        }
    }
    return extras;
}

// The dump throws on text that is not valid UTF-8, so crop and decoration names must be valid
// before saving.
std::string GameExtras::Serialize() const {
    return ToJson().dump(2) + "\n";
}

std::shared_ptr<GameExtras> GameExtras::Deserialize(const std::string& text, std::string& error) {
    // With exceptions off, malformed text yields a discarded value, which becomes an ordinary
    // error below.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) {
        error = "is not JSON";
        return nullptr;
    }
    return FromJson(j, error);
}

}  // namespace gf
