/*
 * Turns a save record into JSON and back, and wraps that in the dump, write and clear commands.
 * Both directions walk the member lists in saved:: with ForEachMember, so names and fields come
 * from one place, and the field's type picks the overload of Out or Reader::In that converts it.
 * Dump goes from file bytes through Deserialize and ToJson to text; write parses text, checks it
 * in FromJson and hands the serialized record to WriteSaveFile. A failed read stops at the first
 * wrong value and reports its path. Exit code 2 means bad input or usage, 1 means the output could
 * not be written.
 */
#include "SaveTool.h"

#include <array>
#include <fstream>
#include <limits>
#include <ostream>
#include <sstream>

#include "core/CropKinds.h"
#include "core/GameDataSerializer.h"
#include "core/SaveLoadController.h"
#include "core/SavedLayout.h"
#include "platform/application.h"

namespace gf {

namespace {

using Json = nlohmann::ordered_json;

// The position in the table is the numeric value of the CellType, for writing and for reading, so
// the order here must follow the enum.
constexpr std::array<const char*, 3> kCellTypes = {"Empty", "Filled", "Locked"};

// ---------------------------------------------------------------------------------------------
// Writing JSON: one function per type of member, each member under its saved name.

Json Out(int32_t v) {
    return v;
}
// Without this overload a bool would be promoted to int32_t and print as 0 or 1 instead of false
// or true.
Json Out(bool v) {
    return v;
}
// The JSON number is a double, which holds each finite float exactly: 0.1f prints as
// 0.10000000149011612, and the cast in Reader::In gives the same float back.
Json Out(float v) {
    return v;
}
Json Out(const std::optional<std::string>& s) {
    return s ? Json(*s) : Json(nullptr);
}
Json Out(Coord c) {
    Json j;
    saved::ForEachMember<saved::CoordClass>(
        [&](const auto& member, size_t) { j[member.name] = c.*member.field; });
    return j;
}
Json Out(const Type& t) {
    return t ? Json(t.FullName()) : Json(nullptr);
}
Json Out(gf::CellType t) {
    const auto at = static_cast<size_t>(t);
    // A value beyond the table becomes null instead of indexing past its end; a negative one turns
    // huge in the cast and is caught too.
    return at < kCellTypes.size() ? Json(kCellTypes[at]) : Json(nullptr);
}
// A missing list is written as null and an empty one as [], so the two stay apart when read back.
// The elements go through the Out overloads declared above.
template <class T>
Json Out(const std::shared_ptr<NetList<T>>& l) {
    if (!l) return nullptr;
    Json a = Json::array();
    for (const T& v : *l) a.push_back(Out(v));
    return a;
}
Json Out(const std::shared_ptr<NetDictionary<std::string, int32_t>>& d) {
    if (!d) return nullptr;
    Json u = Json::object();
    for (const auto& e : *d) u[e.key] = e.value;
    return u;
}
// A dictionary keyed by cells: one object per entry, the key's members and then the value's
// (all null for a null value).
template <class Class, class Value>
Json Out(const std::shared_ptr<NetDictionary<Coord, std::shared_ptr<Value>>>& d) {
    if (!d) return nullptr;
    Json a = Json::array();
    for (const auto& e : *d) {
        // The entry starts as the key's own object and gains the value's members, for example Row
        // 2, Column 3 and then CellType "Locked".
        Json c = Out(e.key);
        saved::ForEachMember<Class>([&](const auto& member, size_t) {
            c[member.name] = e.value ? Out((*e.value).*member.field) : Json(nullptr);
        });
        a.push_back(std::move(c));
    }
    return a;
}
// The template cannot deduce which member list describes the value, so these two overloads name
// it.
Json Out(const std::shared_ptr<NetDictionary<Coord, std::shared_ptr<MapCellData>>>& d) {
    return Out<saved::MapCellDataClass>(d);
}
Json Out(const std::shared_ptr<NetDictionary<Coord, std::shared_ptr<ItemObjectData>>>& d) {
    return Out<saved::ItemObjectDataClass>(d);
}

// ---------------------------------------------------------------------------------------------
// Reading JSON: each function checks one value and names the member path when it is wrong.

// A value to read the members of a dictionary's entry into.
template <class Value>
std::shared_ptr<Value> Blank();
// The constructor argument is only a starting value, which Reader::In overwrites from the entry's
// members.
template <>
std::shared_ptr<MapCellData> Blank() {
    return std::make_shared<MapCellData>(gf::CellType::Empty);
}
template <>
std::shared_ptr<ItemObjectData> Blank() {
    return std::make_shared<ItemObjectData>(nullptr, Type(), 0.0f, 0, 0.0f);
}

// Holds the caller's error string by reference. The string must be empty at the start, since Fail
// writes only into an empty one.
struct Reader {
    std::string& error;

    // Returns false so that a check can report and leave in one statement. The first message is
    // kept, which is the one nearest the wrong value.
    bool Fail(const std::string& path, const std::string& what) {
        if (error.empty()) error = path + ": " + what;
        return false;
    }
    // The pointer leads into the object passed in and is good only while that document lives
    // unchanged. nullptr means the error is already recorded, so callers just return false.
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

    bool In(const Json& j, const std::string& path, int32_t& out) {
        // A number written with a fraction, even 1.0, is refused here.
        if (!j.is_number_integer()) return Fail(path, "expected an integer");
        // Unsigned values are compared as unsigned. Read as int64_t, 18446744073709551615 would
        // turn into -1 and pass as in range.
        if (j.is_number_unsigned() ? j.get<uint64_t>() > uint64_t{INT32_MAX}
                                   : (j.get<int64_t>() < INT32_MIN || j.get<int64_t>() > INT32_MAX))
            return Fail(path, "outside the 32-bit range");
        out = static_cast<int32_t>(j.get<int64_t>());
        return true;
    }
    bool In(const Json& j, const std::string& path, float& out) {
        // Whole numbers are accepted as well, so a GrowingTime of 1 reads as 1.0f.
        if (!j.is_number()) return Fail(path, "expected a number");
        out = static_cast<float>(j.get<double>());
        return true;
    }
    bool In(const Json& j, const std::string& path, bool& out) {
        if (!j.is_boolean()) return Fail(path, "expected true or false");
        out = j.get<bool>();
        return true;
    }
    bool In(const Json& j, const std::string& path, std::optional<std::string>& out) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        if (!j.is_string()) return Fail(path, "expected a string or null");
        out = j.get<std::string>();
        return true;
    }
    bool In(const Json& j, const std::string& path, std::string& out) {
        if (!j.is_string()) return Fail(path, "expected a string");
        out = j.get<std::string>();
        return true;
    }
    bool In(const Json& j, const std::string& path, Coord& out) {
        bool ok = true;
        // ForEachMember visits every member regardless, so `ok` carries the first failure on and
        // the later members are skipped.
        saved::ForEachMember<saved::CoordClass>([&](const auto& member, size_t) {
            const Json* v = ok ? Member(j, path, member.name) : nullptr;
            ok = v && In(*v, path + "." + member.name, out.*member.field);
        });
        return ok;
    }
    bool In(const Json& j, const std::string& path, Type& out) {
        // Clearing the output first lets the last line test it: a value that is neither null nor a
        // crop kind leaves it empty and fails. The name is checked before Type::Named is called,
        // so "Process" is refused.
        out = Type();
        if (j.is_null()) return true;
        if (j.is_string() && IsCropKindName(j.get<std::string>()))
            out = Type::Named(j.get<std::string>());
        return out || Fail(path, "expected a crop kind or null");
    }
    bool In(const Json& j, const std::string& path, gf::CellType& out) {
        for (size_t t = 0; t < kCellTypes.size(); ++t)
            if (j.is_string() && j.get<std::string>() == kCellTypes[t]) {
                out = static_cast<gf::CellType>(t);
                return true;
            }
        return Fail(path, "expected Empty, Filled or Locked");
    }
    // Each element's index is added to the path, which builds messages such as
    // ItemObjects[0].UsedCells[1].Row. A bad element fails the whole list.
    template <class T>
    bool In(const Json& j, const std::string& path, std::shared_ptr<NetList<T>>& out) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        if (!j.is_array()) return Fail(path, "expected an array or null");
        out = std::make_shared<NetList<T>>();
        for (size_t i = 0; i < j.size(); ++i) {
            T v{};
            if (!In(j[i], path + "[" + std::to_string(i) + "]", v)) return false;
            out->Add(std::move(v));
        }
        return true;
    }
    bool In(const Json& j, const std::string& path,
            std::shared_ptr<NetDictionary<std::string, int32_t>>& out) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        if (!j.is_object()) return Fail(path, "expected an object or null");
        out = std::make_shared<NetDictionary<std::string, int32_t>>();
        // The keys of a JSON object are unique, so the result of Add needs no check here, unlike
        // in the cell dictionaries.
        for (const auto& [name, tier] : j.items()) {
            int32_t v;
            if (!In(tier, path + "." + name, v)) return false;
            out->Add(name, v);
        }
        return true;
    }
    // Each value's members are read into a fresh one; an entry whose members are all null holds
    // no value.
    template <class Class, class Value>
    bool In(const Json& j, const std::string& path,
            std::shared_ptr<NetDictionary<Coord, std::shared_ptr<Value>>>& out) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        if (!j.is_array()) return Fail(path, "expected an array or null");
        out = std::make_shared<NetDictionary<Coord, std::shared_ptr<Value>>>();
        for (size_t i = 0; i < j.size(); ++i) {
            const std::string at = path + "[" + std::to_string(i) + "]";
            Coord key;
            if (!In(j[i], at, key)) return false;
            // The entry is looked through once before anything is read, because whether there is a
            // value at all depends on all its members together.
            std::array<const Json*, saved::kMemberCount<Class>> members{};
            bool allNull = true;
            for (size_t m = 0; m < members.size(); ++m) {
                members[m] = Member(j[i], at, saved::MemberNames<Class>()[m]);
                if (!members[m]) return false;
                // With a mix of null and other members the value is made, and each null then goes
                // to the In of its own type: a list or a crop kind accepts it, a number reports an
                // error.
                allNull &= members[m]->is_null();
            }
            std::shared_ptr<Value> value;
            if (!allNull) {
                value = Blank<Value>();
                bool ok = true;
                saved::ForEachMember<Class>([&](const auto& member, size_t m) {
                    ok = ok && In(*members[m], at + "." + member.name, (*value).*member.field);
                });
                if (!ok) return false;
            }
            // Add returns false for a key already present, so a repeated cell is an error and
            // neither entry silently wins.
            if (!out->Add(key, std::move(value))) return Fail(at, "the cell is listed twice");
        }
        return true;
    }
    bool In(const Json& j, const std::string& path,
            std::shared_ptr<NetDictionary<Coord, std::shared_ptr<MapCellData>>>& out) {
        return In<saved::MapCellDataClass>(j, path, out);
    }
    bool In(const Json& j, const std::string& path,
            std::shared_ptr<NetDictionary<Coord, std::shared_ptr<ItemObjectData>>>& out) {
        return In<saved::ItemObjectDataClass>(j, path, out);
    }
};

// Checks both ways: each key must be a known member and each member must be present. Unknown keys
// are looked for first, so a misspelt name is reported itself and not as a missing member.
bool ReadRecord(const Json& j, Reader& r, GameData& d) {
    if (!j.is_object()) return r.Fail("record", "expected an object");
    constexpr auto kMembers = saved::MemberNames<saved::GameDataClass>();
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (const char* m : kMembers) known |= key == m;
        if (!known) return r.Fail(key, "not a member of the record");
    }
    bool ok = true;
    saved::ForEachMember<saved::GameDataClass>([&](const auto& member, size_t) {
        const Json* v = ok ? r.Member(j, "record", member.name) : nullptr;
        ok = v && r.In(*v, member.name, d.*member.field);
    });
    return ok;
}

// An empty file counts as read and gives an empty string, which the JSON parser then refuses.
bool ReadAll(const std::string& path, std::string& bytes) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::stringstream s;
    s << f.rdbuf();
    bytes = s.str();
    return !f.bad();
}

}  // namespace

// ordered_json keeps the order of insertion, so the members appear as ForEachMember visits them;
// the plain json type would sort them by name.
Json SaveTool::ToJson(const GameData& d) {
    Json j;
    saved::ForEachMember<saved::GameDataClass>(
        [&](const auto& member, size_t) { j[member.name] = Out(d.*member.field); });
    return j;
}

std::shared_ptr<GameData> SaveTool::FromJson(const Json& j, std::string& error) {
    // A message left from an earlier call would keep Fail from storing the new one.
    error.clear();
    auto d = std::make_shared<GameData>();
    Reader r{error};
    // On failure the partly filled record is dropped, so a caller never sees half of one.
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
        // Read as the game reads its save, within the same budget: a file the game loads prints.
        auto d = GameDataSerializer::Deserialize(std::move(bytes), error);
        if (!d) {
            err << "grillfield-save: " << args[1] << ": not a valid save file: " << error << "\n";
            return 2;
        }
        // An indent of -1 puts everything on one line. The replace handler puts a replacement
        // character for bytes that are not UTF-8, where the default handler would throw.
        out << ToJson(*d).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        // Buffered output may fail only when it is flushed, so the stream is tested after the
        // flush; a full disk then gives code 1.
        out.flush();
        if (!out) {
            err << "grillfield-save: the dump of " << args[1] << " cannot be written out\n";
            return 1;
        }
        return 0;
    }
    if (args.size() == 3 && args[0] == "write") {
        std::string text, error;
        if (!ReadAll(args[1], text)) {
            err << "grillfield-save: " << args[1] << ": cannot be read\n";
            return 2;
        }
        // With exceptions turned off, a syntax error comes back as a discarded value.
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
        // Replaced whole, as the game saves: on any error the old file is as it was.
        if (!SaveLoadController::WriteSaveFile(args[2], GameDataSerializer::Serialize(*d), error)) {
            err << "grillfield-save: " << args[2] << ": cannot be written (" << error << ")\n";
            return 1;
        }
        return 0;
    }
    // The count must match exactly: `clear --data-dir` without a folder has two arguments and ends
    // at the usage, so it does not fall back to clearing the default place.
    if (!args.empty() && args[0] == "clear" &&
        (args.size() == 1 || (args.size() == 3 && args[1] == "--data-dir"))) {
        // The path has to be set before the removal, which works on the current data folder.
        if (args.size() == 3) Application::SetPersistentDataPath(args[2]);
        SaveLoadController::RemoveGameData();
        return 0;
    }
    err << usage << "\n";
    return 2;
}

}  // namespace gf
