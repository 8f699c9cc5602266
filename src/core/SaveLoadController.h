// SaveLoadController: the one place that touches the save file (Quendale.tarvo in the
// persistent data folder). Only static members; no instance is needed.
//
// A save never loses the previous save: the record goes to a temporary file of its own next to
// the old one (Quendale.tarvo.tmp-<process>-<n>), is flushed to disk and then renamed over it,
// so a crash at any moment leaves either the old file or the new one. A save the game cannot
// read is never written over either: it is kept beside the save as Quendale.tarvo.unreadable-N
// (the next free N), and when even that fails no save is made for the rest of the run. Nothing
// here throws: a failed save or load is logged and the game carries on (a failed load reads as
// no record).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/GameData.h"
#include "core/GameExtras.h"
#include "platform/engine.h"

namespace gf {

class SaveLoadController : public Component {
  public:
    static constexpr const char* kTypeName = "SaveLoadController";

    static inline std::string saveFileName = "Quendale.tarvo";
    // The game's own extras beside the record (GameExtras), kept like the save: replaced
    // atomically, moved aside as .unreadable-N when it cannot be read.
    static inline std::string extrasFileName = "Grillfield.extras.json";
    // Held (flock) for the life of the game that plays in the data folder.
    static constexpr const char* kLockFileName = "grillfield.lock";

    // Writes the record as the save file. Failures are logged; the previous file stays.
    static void SaveData(const GameData& gameData);
    // A null record logs "There is no Game Data to save!" and leaves the file untouched.
    static void SaveData(const GameData* gameData);

    // The saved record, or nullptr when there is no file or it cannot be read (the file is then
    // moved aside, see above).
    static std::shared_ptr<GameData> LoadData();

    // The extras, written at every save point right after the record.
    static void SaveExtras(const GameExtras& extras);
    // The extras, or nullptr when there is no file or it cannot be read (then moved aside).
    static std::shared_ptr<GameExtras> LoadExtras();

    // Deletes the save and its extras.
    static void RemoveGameData();

    // The full path of the save file, built anew from the data folder on every call.
    static std::string SavePath();
    static std::string ExtrasPath();

    // Makes the data folder this process's own for as long as it runs: takes the lock file in it
    // and removes the temporary files a killed game left behind. Returns the one line to refuse
    // the start with when another game holds the folder. A folder that cannot be locked at all
    // (read-only, say) is played in without the lock.
    static std::optional<std::string> ClaimDataFolder();

    // Reads a whole save file without ever blocking on it: a FIFO, a device or a folder in its
    // place is an error, as is a file too large to be a save. False with `error` set.
    static bool ReadSaveFile(const std::string& path, std::string& bytes, std::string& error);
};

}  // namespace gf
