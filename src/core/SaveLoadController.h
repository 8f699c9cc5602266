// SaveLoadController: the one place that touches the save file (Quendale.tarvo in the
// persistent data folder). Only static members; no instance is needed.
//
// A save never loses the previous save: the record goes to a temporary file next to the old
// one, is flushed to disk and then renamed over it, so a crash at any moment leaves either the
// old file or the new one. Nothing here throws: a failed save or load is logged as an
// exception and the game carries on (a failed load reads as no record).
#pragma once

#include <memory>
#include <string>

#include "core/GameData.h"
#include "platform/engine.h"

namespace gf {

class SaveLoadController : public Component {
  public:
    static constexpr const char* kTypeName = "SaveLoadController";

    static inline std::string saveFileName = "Quendale.tarvo";

    // Writes the record as the save file. Failures are logged; the previous file stays.
    static void SaveData(const GameData& gameData);
    // A null record logs "There is no Game Data to save!" and leaves the file untouched.
    static void SaveData(const GameData* gameData);

    // The saved record, or nullptr when there is no file or it cannot be read.
    static std::shared_ptr<GameData> LoadData();

    static void RemoveGameData();

    // The full path of the save file, built anew from the data folder on every call.
    static std::string SavePath();
};

}  // namespace gf
