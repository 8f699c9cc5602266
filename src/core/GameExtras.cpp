#include "core/GameExtras.h"

#include <cmath>

namespace gf {

namespace {

// A number member: absent keeps `out`; anything but a finite number fails.
bool ReadNumber(const nlohmann::json& j, const char* name, double& out, std::string& error) {
    auto it = j.find(name);
    if (it == j.end()) return true;
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
        error = std::string(name) + ": must be a number";
        return false;
    }
    out = it->get<double>();
    return true;
}

}  // namespace

nlohmann::ordered_json GameExtras::ToJson() const {
    nlohmann::ordered_json j;
    j["format"] = kFormat;
    j["lastSaveWallClock"] = lastSaveWallClock;
    return j;
}

std::shared_ptr<GameExtras> GameExtras::FromJson(const nlohmann::json& j, std::string& error) {
    if (!j.is_object()) {
        error = "must be a JSON object";
        return nullptr;
    }
    double format = kFormat;
    if (!ReadNumber(j, "format", format, error)) return nullptr;
    if (format != kFormat) {
        error = "format: must be " + std::to_string(kFormat);
        return nullptr;
    }
    auto extras = std::make_shared<GameExtras>();
    if (!ReadNumber(j, "lastSaveWallClock", extras->lastSaveWallClock, error)) return nullptr;
    if (extras->lastSaveWallClock < 0) {
        error = "lastSaveWallClock: must not be negative";
        return nullptr;
    }
    return extras;
}

std::string GameExtras::Serialize() const {
    return ToJson().dump(2) + "\n";
}

std::shared_ptr<GameExtras> GameExtras::Deserialize(const std::string& text, std::string& error) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) {
        error = "is not JSON";
        return nullptr;
    }
    return FromJson(j, error);
}

}  // namespace gf
