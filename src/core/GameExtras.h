// GameExtras: what the game keeps beside the saved record, in a file of its own (the record's
// shape is the one other readers of the save know, and stays so).
//
// Everything here is optional to the game: without the file the farm plays on as before, only
// without the extras (no cooking while away, orders start afresh). The file is JSON; a member
// that is missing takes its default, a member of the wrong kind makes the whole file unreadable.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace gf {

class GameExtras {
  public:
    static constexpr int32_t kFormat = 1;

    // The wall clock (seconds since 1970, UTC) when the record was last saved; 0: never.
    double lastSaveWallClock = 0;

    nlohmann::ordered_json ToJson() const;
    // The extras of such an object, or nullptr with `error` naming the member that is wrong.
    static std::shared_ptr<GameExtras> FromJson(const nlohmann::json& j, std::string& error);

    std::string Serialize() const;
    static std::shared_ptr<GameExtras> Deserialize(const std::string& text, std::string& error);
};

}  // namespace gf
