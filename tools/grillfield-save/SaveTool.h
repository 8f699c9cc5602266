// grillfield-save: a player's save file as JSON and back, for support and for tests.
//
//   grillfield-save dump FILE                 print the record as one JSON object
//   grillfield-save extras FILE               print the game's extras file (beside the save)
//   grillfield-save write IN.json OUT         write a save file from such an object
//   grillfield-save clear [--data-dir DIR]    delete the save of this machine (or of DIR)
//
// A file that is not a valid save, or JSON that is not a record, gets one line on stderr and
// exit code 2, and nothing is written.
#pragma once

#include <iosfwd>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/GameData.h"

namespace gf {

class SaveTool {
  public:
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

    // The record as the dump prints it: the members in declaration order under their names.
    static nlohmann::ordered_json ToJson(const GameData& d);
    // The record of such an object, or nullptr with `error` saying which member is wrong.
    static std::shared_ptr<GameData> FromJson(const nlohmann::ordered_json& j, std::string& error);
};

}  // namespace gf
