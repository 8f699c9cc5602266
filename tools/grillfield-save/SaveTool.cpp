#include "SaveTool.h"

#include <array>
#include <fstream>
#include <limits>
#include <ostream>
#include <sstream>

#include "core/CropKinds.h"
#include "core/GameDataSerializer.h"
#include "core/SaveLoadController.h"
#include "platform/application.h"

namespace gf {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::array<const char*, 3> kCellTypes = {"Empty", "Filled", "Locked"};
constexpr const auto& kMembers = GameData::kMemberNames;

Json Str(const std::optional<std::string>& s) {
    return s ? Json(*s) : Json(nullptr);
}

Json Ints(const std::shared_ptr<NetList<int32_t>>& l) {
    if (!l) return nullptr;
    Json a = Json::array();
    for (int32_t v : *l) a.push_back(v);
    return a;
}

// Reading: each helper checks one JSON value and names the member path when it is wrong.
struct Reader {
    std::string& error;

    bool Fail(const std::string& path, const std::string& what) {
        if (error.empty()) error = path + ": " + what;
        return false;
    }
    bool Int(const Json& j, const std::string& path, int32_t& out) {
        if (!j.is_number_integer()) return Fail(path, "expected an integer");
        if (j.is_number_unsigned() ? j.get<uint64_t>() > uint64_t{INT32_MAX}
                                   : (j.get<int64_t>() < INT32_MIN || j.get<int64_t>() > INT32_MAX))
            return Fail(path, "outside the 32-bit range");
        out = static_cast<int32_t>(j.get<int64_t>());
        return true;
    }
    bool Float(const Json& j, const std::string& path, float& out) {
        if (!j.is_number()) return Fail(path, "expected a number");
        out = static_cast<float>(j.get<double>());
        return true;
    }
    bool Bool(const Json& j, const std::string& path, bool& out) {
        if (!j.is_boolean()) return Fail(path, "expected true or false");
        out = j.get<bool>();
        return true;
    }
    bool String(const Json& j, const std::string& path, std::optional<std::string>& out) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        if (!j.is_string()) return Fail(path, "expected a string or null");
        out = j.get<std::string>();
        return true;
    }
    const Json* Member(const Json& o, const std::string& path, const char* name) {
        if (!o.is_object()) {
            Fail(path, "expected an object");
            return nullptr;
        }
        auto it = o.find(name);
        if (it == o.end()) {
            Fail(path, std::string("missing member ") + name);
            return nullptr;
        }
        return &*it;
    }
    bool Ints(const Json& j, const std::string& path, std::shared_ptr<NetList<int32_t>>& out) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        if (!j.is_array()) return Fail(path, "expected an array or null");
        out = std::make_shared<NetList<int32_t>>();
        for (size_t i = 0; i < j.size(); ++i) {
            int32_t v;
            if (!Int(j[i], path + "[" + std::to_string(i) + "]", v)) return false;
            out->Add(v);
        }
        return true;
    }
    bool Cell(const Json& j, const std::string& path, Coord& out) {
        const Json* row = Member(j, path, "Row");
        const Json* column = row ? Member(j, path, "Column") : nullptr;
        return column && Int(*row, path + ".Row", out.Row) &&
               Int(*column, path + ".Column", out.Column);
    }
};

bool ReadRecord(const Json& j, Reader& r, GameData& d) {
    if (!j.is_object()) return r.Fail("record", "expected an object");
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (const char* m : kMembers) known |= key == m;
        if (!known) return r.Fail(key, "not a member of the record");
    }
    const Json* m[19];
    for (size_t i = 0; i < kMembers.size(); ++i)
        if (!(m[i] = r.Member(j, "record", kMembers[i]))) return false;
    if (!r.Int(*m[0], "highScore", d.highScore) ||
        !r.Int(*m[1], "numberOfSessions", d.numberOfSessions) || !r.Int(*m[2], "money", d.money) ||
        !r.String(*m[3], "playerName", d.playerName) ||
        !r.Bool(*m[4], "adsDisabled", d.adsDisabled) || !r.String(*m[5], "version", d.version) ||
        !r.Int(*m[6], "level", d.level) || !r.Int(*m[7], "stage", d.stage) ||
        !r.Bool(*m[8], "audioMuted", d.audioMuted) ||
        !r.Bool(*m[9], "hapticMuted", d.hapticMuted) ||
        !r.Int(*m[10], "AttemptCount", d.AttemptCount) ||
        !r.Bool(*m[14], "HasBonusTutorialShown", d.HasBonusTutorialShown) ||
        !r.Ints(*m[16], "levelStartEventLevels", d.levelStartEventLevels) ||
        !r.Ints(*m[17], "levelEndEventLevels", d.levelEndEventLevels) ||
        !r.Ints(*m[18], "levelFailEventLevels", d.levelFailEventLevels))
        return false;

    const Json& upgrades = *m[11];
    if (upgrades.is_null()) {
        d.UpgradeData.reset();
    } else {
        if (!upgrades.is_object()) return r.Fail("UpgradeData", "expected an object or null");
        for (const auto& [name, tier] : upgrades.items()) {
            int32_t v;
            if (!r.Int(tier, "UpgradeData." + name, v)) return false;
            d.UpgradeData->Add(name, v);
        }
    }

    const Json& cells = *m[12];
    if (cells.is_null()) {
        d.MapCells.reset();
    } else {
        if (!cells.is_array()) return r.Fail("MapCells", "expected an array or null");
        for (size_t i = 0; i < cells.size(); ++i) {
            const std::string path = "MapCells[" + std::to_string(i) + "]";
            Coord key;
            if (!r.Cell(cells[i], path, key)) return false;
            const Json* type = r.Member(cells[i], path, "CellType");
            if (!type) return false;
            std::shared_ptr<MapCellData> value;
            if (!type->is_null()) {
                int found = -1;
                for (size_t t = 0; t < kCellTypes.size(); ++t)
                    if (type->is_string() && type->get<std::string>() == kCellTypes[t])
                        found = static_cast<int>(t);
                if (found < 0)
                    return r.Fail(path + ".CellType", "expected Empty, Filled or Locked");
                value = std::make_shared<MapCellData>(static_cast<CellType>(found));
            }
            if (!d.MapCells->Add(key, std::move(value)))
                return r.Fail(path, "the cell is listed twice");
        }
    }

    const Json& crops = *m[13];
    if (crops.is_null()) {
        d.ItemObjects.reset();
    } else {
        if (!crops.is_array()) return r.Fail("ItemObjects", "expected an array or null");
        for (size_t i = 0; i < crops.size(); ++i) {
            const std::string path = "ItemObjects[" + std::to_string(i) + "]";
            const Json& c = crops[i];
            Coord key;
            if (!r.Cell(c, path, key)) return false;
            const Json* f[5];
            const char* names[5] = {"UsedCells", "ItemType", "GrowingTime", "Earning",
                                    "TimeElapsed"};
            for (int k = 0; k < 5; ++k)
                if (!(f[k] = r.Member(c, path, names[k]))) return false;
            std::shared_ptr<ItemObjectData> value;
            // A crop entry that holds nothing is dumped with null numbers.
            if (!(f[2]->is_null() && f[3]->is_null() && f[4]->is_null())) {
                std::shared_ptr<NetList<Coord>> used;
                if (!f[0]->is_null()) {
                    if (!f[0]->is_array())
                        return r.Fail(path + ".UsedCells", "expected an array or null");
                    used = std::make_shared<NetList<Coord>>();
                    for (size_t u = 0; u < f[0]->size(); ++u) {
                        Coord cell;
                        if (!r.Cell((*f[0])[u], path + ".UsedCells[" + std::to_string(u) + "]",
                                    cell))
                            return false;
                        used->Add(cell);
                    }
                }
                Type kind;
                if (!f[1]->is_null()) {
                    if (f[1]->is_string() && IsCropKindName(f[1]->get<std::string>()))
                        kind = Type::Named(f[1]->get<std::string>());
                    if (!kind) return r.Fail(path + ".ItemType", "expected a crop kind or null");
                }
                float growing, elapsed;
                int32_t earning;
                if (!r.Float(*f[2], path + ".GrowingTime", growing) ||
                    !r.Int(*f[3], path + ".Earning", earning) ||
                    !r.Float(*f[4], path + ".TimeElapsed", elapsed))
                    return false;
                value = std::make_shared<ItemObjectData>(std::move(used), kind, growing, earning,
                                                         elapsed);
            }
            if (!d.ItemObjects->Add(key, std::move(value)))
                return r.Fail(path, "the cell is listed twice");
        }
    }

    const Json& names = *m[15];
    if (names.is_null()) {
        d.UnlockedItems.reset();
    } else {
        if (!names.is_array()) return r.Fail("UnlockedItems", "expected an array or null");
        for (size_t i = 0; i < names.size(); ++i) {
            if (!names[i].is_string())
                return r.Fail("UnlockedItems[" + std::to_string(i) + "]", "expected a string");
            d.UnlockedItems->Add(names[i].get<std::string>());
        }
    }
    return true;
}

bool ReadAll(const std::string& path, std::string& bytes) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::stringstream s;
    s << f.rdbuf();
    bytes = s.str();
    return !f.bad();
}

}  // namespace

Json SaveTool::ToJson(const GameData& d) {
    Json j;
    j["highScore"] = d.highScore;
    j["numberOfSessions"] = d.numberOfSessions;
    j["money"] = d.money;
    j["playerName"] = Str(d.playerName);
    j["adsDisabled"] = d.adsDisabled;
    j["version"] = Str(d.version);
    j["level"] = d.level;
    j["stage"] = d.stage;
    j["audioMuted"] = d.audioMuted;
    j["hapticMuted"] = d.hapticMuted;
    j["AttemptCount"] = d.AttemptCount;
    if (d.UpgradeData) {
        Json u = Json::object();
        for (const auto& e : *d.UpgradeData) u[e.key] = e.value;
        j["UpgradeData"] = u;
    } else {
        j["UpgradeData"] = nullptr;
    }
    if (d.MapCells) {
        Json a = Json::array();
        for (const auto& e : *d.MapCells) {
            Json c;
            c["Row"] = e.key.Row;
            c["Column"] = e.key.Column;
            auto t = e.value ? static_cast<size_t>(e.value->CellType) : kCellTypes.size();
            c["CellType"] = t < kCellTypes.size() ? Json(kCellTypes[t]) : Json(nullptr);
            a.push_back(std::move(c));
        }
        j["MapCells"] = a;
    } else {
        j["MapCells"] = nullptr;
    }
    if (d.ItemObjects) {
        Json a = Json::array();
        for (const auto& e : *d.ItemObjects) {
            Json c;
            c["Row"] = e.key.Row;
            c["Column"] = e.key.Column;
            const auto& v = e.value;
            if (v && v->UsedCells) {
                Json used = Json::array();
                for (Coord cell : *v->UsedCells)
                    used.push_back({{"Row", cell.Row}, {"Column", cell.Column}});
                c["UsedCells"] = used;
            } else {
                c["UsedCells"] = nullptr;
            }
            c["ItemType"] = v && v->ItemType ? Json(v->ItemType.FullName()) : Json(nullptr);
            c["GrowingTime"] = v ? Json(v->GrowingTime) : Json(nullptr);
            c["Earning"] = v ? Json(v->Earning) : Json(nullptr);
            c["TimeElapsed"] = v ? Json(v->TimeElapsed) : Json(nullptr);
            a.push_back(std::move(c));
        }
        j["ItemObjects"] = a;
    } else {
        j["ItemObjects"] = nullptr;
    }
    j["HasBonusTutorialShown"] = d.HasBonusTutorialShown;
    if (d.UnlockedItems) {
        Json a = Json::array();
        for (const std::string& s : *d.UnlockedItems) a.push_back(s);
        j["UnlockedItems"] = a;
    } else {
        j["UnlockedItems"] = nullptr;
    }
    j["levelStartEventLevels"] = Ints(d.levelStartEventLevels);
    j["levelEndEventLevels"] = Ints(d.levelEndEventLevels);
    j["levelFailEventLevels"] = Ints(d.levelFailEventLevels);
    return j;
}

std::shared_ptr<GameData> SaveTool::FromJson(const Json& j, std::string& error) {
    error.clear();
    auto d = std::make_shared<GameData>();
    Reader r{error};
    if (!ReadRecord(j, r, *d)) return nullptr;
    return d;
}

int SaveTool::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const char* usage =
        "usage: grillfield-save dump FILE | write IN.json OUT | clear [--data-dir DIR]";
    if (args.size() == 2 && args[0] == "dump") {
        std::string bytes, error;
        if (!SaveLoadController::ReadSaveFile(args[1], bytes, error)) {
            err << "grillfield-save: " << args[1] << ": cannot be read: " << error << "\n";
            return 2;
        }
        auto d = GameDataSerializer::Deserialize(bytes, error);
        if (!d) {
            err << "grillfield-save: " << args[1] << ": not a valid save file: " << error << "\n";
            return 2;
        }
        out << ToJson(*d).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        return 0;
    }
    if (args.size() == 3 && args[0] == "write") {
        std::string text, error;
        if (!ReadAll(args[1], text)) {
            err << "grillfield-save: " << args[1] << ": cannot be read\n";
            return 2;
        }
        Json j = Json::parse(text, nullptr, false);
        if (j.is_discarded()) {
            err << "grillfield-save: " << args[1] << ": not valid JSON\n";
            return 2;
        }
        auto d = FromJson(j, error);
        if (!d) {
            err << "grillfield-save: " << args[1] << ": " << error << "\n";
            return 2;
        }
        const std::string bytes = GameDataSerializer::Serialize(*d);
        std::ofstream f(args[2], std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        f.close();
        if (!f) {
            err << "grillfield-save: " << args[2] << ": cannot be written\n";
            return 1;
        }
        return 0;
    }
    if (!args.empty() && args[0] == "clear" &&
        (args.size() == 1 || (args.size() == 3 && args[1] == "--data-dir"))) {
        if (args.size() == 3) Application::SetPersistentDataPath(args[2]);
        SaveLoadController::RemoveGameData();
        return 0;
    }
    err << usage << "\n";
    return 2;
}

}  // namespace gf
