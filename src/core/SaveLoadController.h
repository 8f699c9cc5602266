// SaveLoadController: the one place that knows the save file (Quendale.tarvo in the persistent
// data folder) and what is done with it. Only static members; no instance is needed. The system
// calls are the files kind's (platform/files.h): this class keeps the policy.
//
// A save never loses the previous save: the files kind replaces the file whole, so a crash at any
// moment leaves either the old file or the new one. Where the host turned the writer thread on,
// the frame that saves only takes a SaveSnapshot and the thread makes the bytes and writes them;
// otherwise the bytes are made and written before the save returns. The record and its extras are
// one write: the extras file follows its own record and is not written when the record was not. A
// save the game cannot read is never written over either: it is kept beside the save as
// Quendale.tarvo.unreadable-N (the next free N), and when even that fails no save is made for the
// rest of the run. Nothing here throws: a failed save or load is logged and the game carries on
// (a failed load reads as no record).
#pragma once

#include <cstddef>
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
    // The game's own extras beside the record (GameExtras), kept like the save: replaced whole,
    // written right after the record at every save point, moved aside as .unreadable-N when it
    // cannot be read.
    static inline std::string extrasFileName = "Grillfield.extras.json";
    // Held (flock) for the life of the game that plays in the data folder.
    static constexpr const char* kLockFileName = "grillfield.lock";

    // Far above any real record (a full large farm is a few megabytes); a bigger file is not ours.
    static constexpr std::size_t kMostSaveBytes = std::size_t{256} << 20;
    // The extras file is small; one this large is not ours.
    static constexpr std::size_t kMostExtrasBytes = std::size_t{1} << 20;

    // Writes the record as the save file. Failures are logged (once the write is done); the
    // previous file stays.
    static void SaveData(const GameData& gameData);
    // A null record logs "There is no Game Data to save!" and leaves the file untouched.
    static void SaveData(const GameData* gameData);

    // The saved record, or nullptr when there is no file or it cannot be read (the file is then
    // moved aside, see above).
    static std::shared_ptr<GameData> LoadData();

    // The record and its extras, as every save point of the game writes them.
    static void Save(const GameData& gameData, GameExtras& extras);

    // The extras alone.
    static void SaveExtras(const GameExtras& extras);
    // The extras, or nullptr when there is no file or it cannot be read (then moved aside).
    static std::shared_ptr<GameExtras> LoadExtras();

    // Deletes the save and its extras.
    static void RemoveGameData();

    // The full path of the save file, built anew from the data folder on every call.
    static std::string SavePath();
    static std::string ExtrasPath();

    // Waits for the last save to be on disk (quitting).
    static void FinishSaving();

    // Makes the data folder this process's own for as long as it runs: locks the folder and its
    // lock file and removes the temporary files a killed game left behind. Returns the one line
    // to refuse the start with when another game holds the folder, or when it cannot be locked
    // at all: two games never both save in one folder.
    static std::optional<std::string> ClaimDataFolder();

    // Reads a whole save file without ever blocking on it: a FIFO, a device or a folder in its
    // place is an error, as is a file too large to be a save. False with `error` set.
    static bool ReadSaveFile(const std::string& path, std::string& bytes, std::string& error);
    // Replaces the file at `path` with `bytes` whole, as a save does, and waits for it; the old
    // file stays on any error. False with `error` set.
    static bool WriteSaveFile(const std::string& path, std::string bytes, std::string& error);

  private:
    static void Save(const GameData& gameData, GameExtras* extras);
};

}  // namespace gf
