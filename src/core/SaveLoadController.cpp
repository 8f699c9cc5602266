#include "core/SaveLoadController.h"

#include <cstddef>
#include <string_view>
#include <utility>

#include "core/GameDataSerializer.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/log.h"

namespace gf {

namespace {

// Far above any real record (a full large farm is a few megabytes); a bigger file is not ours.
constexpr std::size_t kMaxSaveBytes = std::size_t{256} << 20;

constexpr std::string_view kUnreadableTag = ".unreadable-";

// The save this run must not write over: an unreadable file that could not be moved aside.
std::string& KeptInPlace() {
    static std::string path;
    return path;
}

// After a failed load: the file is kept for the player, beside the save or else in place.
void KeepUnreadable(const std::string& path) {
    std::string kept, error;
    if (Files::MoveAside(path, kUnreadableTag, kept, error)) {
        Log::Info("The save file could not be read and was kept as " + kept);
        return;
    }
    KeptInPlace() = path;
    Log::Exception("The unreadable save file " + path + " cannot be kept aside (" + error +
                   "): the game will not save over it during this run");
}

}  // namespace

std::string SaveLoadController::SavePath() {
    return Application::PersistentDataPath() + "/" + saveFileName;
}

void SaveLoadController::SaveData(const GameData* gameData) {
    if (!gameData) {
        Log::Error("There is no Game Data to save!");
        return;
    }
    SaveData(*gameData);
}

void SaveLoadController::SaveData(const GameData& gameData) {
    const std::string path = SavePath();
    if (path == KeptInPlace()) return;  // said once, when the load failed
    // The record is read here, in the frame that saves it; the disk is the writer's.
    Files::Write(path, GameDataSerializer::Serialize(gameData), [](const std::string& error) {
        if (!error.empty()) Log::Exception("Cannot save the game: " + error);
    });
}

void SaveLoadController::FinishSaving() {
    Files::Wait();
}

bool SaveLoadController::ReadSaveFile(const std::string& path, std::string& bytes,
                                      std::string& error) {
    return Files::Read(path, kMaxSaveBytes, bytes, error) == ReadStatus::Read;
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
    if (KeptInPlace() == path) KeptInPlace().clear();  // a new load looks afresh
    std::string bytes, error;
    switch (Files::Read(path, kMaxSaveBytes, bytes, error)) {
        case ReadStatus::Missing:
            Log::Info("There is no saved file");
            return nullptr;
        case ReadStatus::Failed:
            Log::Exception("Cannot load the game: " + error);
            KeepUnreadable(path);
            return nullptr;
        case ReadStatus::Read:
            break;
    }
    std::shared_ptr<GameData> data = GameDataSerializer::Deserialize(std::move(bytes), error);
    if (!data) {
        Log::Exception("Cannot load the game from " + path + ": " + error);
        KeepUnreadable(path);
        return nullptr;
    }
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
    if (KeptInPlace() == path) KeptInPlace().clear();
    Log::Info("Save Data Deleted.");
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
    return std::nullopt;
}

}  // namespace gf
