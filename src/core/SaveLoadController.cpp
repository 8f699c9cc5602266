#include "core/SaveLoadController.h"

#include <cstddef>
#include <functional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "core/GameDataSerializer.h"
#include "core/SaveSnapshot.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/log.h"

namespace gf {

namespace {

constexpr std::string_view kUnreadableTag = ".unreadable-";

// The files this run must not write over: unreadable ones that could not be moved aside.
std::set<std::string>& KeptInPlace() {
    static std::set<std::string> paths;
    return paths;
}

// After a failed load: the file is kept for the player, beside the save or else in place.
// `what` names it in the log ("save file").
void KeepUnreadable(const std::string& path, const std::string& what) {
    std::string kept, error;
    if (Files::MoveAside(path, kUnreadableTag, kept, error)) {
        Log::Info("The " + what + " could not be read and was kept as " + kept);
        return;
    }
    KeptInPlace().insert(path);
    Log::Exception("The unreadable " + what + " " + path + " cannot be kept aside (" + error +
                   "): the game will not save over it during this run");
}

// Reads `path` for a load. False when there is no file (`missing` is logged, unless empty) or it
// cannot be read: that is logged after `failing` and the file is kept aside as `what`.
bool ReadForLoad(const std::string& path, std::size_t most, const std::string& missing,
                 const std::string& failing, const std::string& what, std::string& bytes) {
    std::string error;
    switch (Files::Read(path, most, bytes, error)) {
        case ReadStatus::Missing:
            if (!missing.empty()) Log::Info(missing);
            return false;
        case ReadStatus::Failed:
            Log::Exception(failing + ": " + error);
            KeepUnreadable(path, what);
            return false;
        case ReadStatus::Read:
            break;
    }
    return true;
}

}  // namespace

std::string SaveLoadController::SavePath() {
    return Application::PersistentDataPath() + "/" + saveFileName;
}

std::string SaveLoadController::ExtrasPath() {
    return Application::PersistentDataPath() + "/" + extrasFileName;
}

void SaveLoadController::SaveData(const GameData* gameData) {
    if (!gameData) {
        Log::Error("There is no Game Data to save!");
        return;
    }
    SaveData(*gameData);
}

void SaveLoadController::SaveData(const GameData& gameData) {
    Save(gameData, nullptr);
}

void SaveLoadController::Save(const GameData& gameData, GameExtras& extras) {
    Save(gameData, &extras);
}

void SaveLoadController::Save(const GameData& gameData, GameExtras* extras) {
    std::function<std::string()> record, kept;
    if (Files::WriterThread()) {
        // The frame only copies what the files will hold; the writer makes the bytes.
        std::shared_ptr<const SaveSnapshot> taken = SaveSnapshot::Take(gameData, extras);
        record = [taken] { return taken->RecordBytes(); };
        kept = [taken] { return taken->ExtrasBytes(); };
    } else {
        // Written before Write returns: the bytes are made from the record as it is.
        record = [&gameData] { return GameDataSerializer::Serialize(gameData); };
        kept = [extras] { return extras->Serialize(); };
    }
    std::vector<FileWrite> files;
    // One look at the data folder for both files: finding it (and making it when missing) asks
    // the file system.
    const std::string folder = Application::PersistentDataPath();
    const std::string path = folder + "/" + saveFileName;
    if (!KeptInPlace().count(path))  // said once, when the load failed
        files.push_back({path, std::move(record), [](const std::string& error) {
                             if (!error.empty()) Log::Exception("Cannot save the game: " + error);
                         }});
    const std::string extrasPath = folder + "/" + extrasFileName;
    if (extras && !KeptInPlace().count(extrasPath))
        files.push_back({extrasPath, std::move(kept), [](const std::string& error) {
                             if (!error.empty())
                                 Log::Exception("Cannot save the game's extras: " + error);
                         }});
    if (!files.empty()) Files::Write(std::move(files));
}

void SaveLoadController::SaveExtras(const GameExtras& extras) {
    const std::string path = ExtrasPath();
    if (KeptInPlace().count(path)) return;
    // Queued right behind the record's write, on the same writer.
    Files::Write(path, extras.Serialize(), [](const std::string& error) {
        if (!error.empty()) Log::Exception("Cannot save the game's extras: " + error);
    });
}

std::shared_ptr<GameExtras> SaveLoadController::LoadExtras() {
    const std::string path = ExtrasPath();
    KeptInPlace().erase(path);
    std::string bytes, error;
    if (!ReadForLoad(path, kMostExtrasBytes, "", "Cannot load the game's extras", "extras file",
                     bytes))
        return nullptr;
    std::shared_ptr<GameExtras> extras = GameExtras::Deserialize(bytes, error);
    if (!extras) {
        Log::Exception("Cannot load the game's extras from " + path + ": " + error);
        KeepUnreadable(path, "extras file");
        return nullptr;
    }
    return extras;
}

void SaveLoadController::FinishSaving() {
    Files::Wait();
}

bool SaveLoadController::ReadSaveFile(const std::string& path, std::string& bytes,
                                      std::string& error) {
    return Files::Read(path, kMostSaveBytes, bytes, error) == ReadStatus::Read;
}

bool SaveLoadController::WriteSaveFile(const std::string& path, std::string bytes,
                                       std::string& error) {
    error.clear();
    Files::Write(path, std::move(bytes), [&error](const std::string& why) { error = why; });
    Files::Wait(path);
    return error.empty();
}

std::shared_ptr<GameData> SaveLoadController::LoadData() {
    const std::string path = SavePath();
    KeptInPlace().erase(path);  // a new load looks afresh
    std::string bytes, error;
    if (!ReadForLoad(path, kMostSaveBytes, "There is no saved file", "Cannot load the game",
                     "save file", bytes))
        return nullptr;
    std::shared_ptr<GameData> data = GameDataSerializer::Deserialize(std::move(bytes), error);
    if (!data) {
        Log::Exception("Cannot load the game from " + path + ": " + error);
        KeepUnreadable(path, "save file");
        return nullptr;
    }
    // The farm's saves will be about this size: their buffers are made in the start-up.
    SaveSnapshot::Prepare(*data);
    return data;
}

void SaveLoadController::RemoveGameData() {
    const std::string path = SavePath();
    std::string error;
    switch (Files::Remove(path, error)) {
        case ReadStatus::Missing:
            Log::Info("there is no gamedata.");
            return;
        case ReadStatus::Failed:
            Log::Exception("Cannot delete the save file: " + error);
            return;
        case ReadStatus::Read:
            break;
    }
    KeptInPlace().erase(path);
    Log::Info("Save Data Deleted.");
    // The extras belong to the farm that is gone.
    const std::string extras = ExtrasPath();
    if (Files::Remove(extras, error) == ReadStatus::Failed)
        Log::Exception("Cannot delete the extras file: " + error);
    KeptInPlace().erase(extras);
}

std::optional<std::string> SaveLoadController::ClaimDataFolder() {
    const std::string folder = Application::PersistentDataPath();
    std::string error;
    switch (Files::LockFolder(folder, kLockFileName, error)) {
        case LockStatus::Busy:
            return folder + " is already in use by another Grillfield";
        case LockStatus::Failed:
            // A folder this game cannot hold is one a second game could save in too.
            return "cannot lock the data folder " + folder + " (" + error + ")";
        case LockStatus::Held:
            break;
    }
    // Only a save cut short by a kill leaves a temporary file, and no other game writes here now.
    Files::RemoveTemporaries(SavePath());
    Files::RemoveTemporaries(ExtrasPath());
    return std::nullopt;
}

}  // namespace gf
