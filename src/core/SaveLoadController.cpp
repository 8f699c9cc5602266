#include "core/SaveLoadController.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "core/GameDataSerializer.h"
#include "platform/application.h"
#include "platform/log.h"

namespace gf {

namespace {

// Far above any real record (a full large farm is a few megabytes); a bigger file is not ours.
constexpr off_t kMaxSaveBytes = off_t{256} << 20;

std::string Errno(std::string_view what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Makes the rename itself durable; a folder that cannot be synced is not worth failing for.
void SyncFolder(const std::string& path) {
    std::string folder = path.substr(0, path.find_last_of('/') + 1);
    if (folder.empty()) folder = ".";
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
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
    const std::string temp = path + ".tmp";
    const std::string bytes = GameDataSerializer::Serialize(gameData);

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Exception(Errno("Cannot save the game: cannot create", temp));
        return;
    }
    bool ok = WriteAll(fd, bytes);
    std::string failure = ok ? "" : Errno("Cannot save the game: cannot write", temp);
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        failure = Errno("Cannot save the game: cannot flush", temp);
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = Errno("Cannot save the game: cannot close", temp);
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        failure = Errno("Cannot save the game: cannot replace", path);
    }
    if (!ok) {
        ::unlink(temp.c_str());  // the previous save is untouched
        Log::Exception(failure);
        return;
    }
    SyncFolder(path);
}

std::shared_ptr<GameData> SaveLoadController::LoadData() {
    const std::string path = SavePath();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) {
        Log::Info("There is no saved file");
        return nullptr;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Log::Exception(Errno("Cannot load the game: cannot open", path));
        return nullptr;
    }
    std::string bytes;
    std::string error;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "Cannot load the game: " + path + " is not a regular file";
    } else if (st.st_size > kMaxSaveBytes) {
        error = "Cannot load the game: " + path + " is too large to be a save file";
    } else {
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        while (got < bytes.size()) {
            ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        bytes.resize(got);
    }
    ::close(fd);
    if (!error.empty()) {
        Log::Exception(error);
        return nullptr;
    }
    std::shared_ptr<GameData> data = GameDataSerializer::Deserialize(std::move(bytes), error);
    if (!data) {
        Log::Exception("Cannot load the game from " + path + ": " + error);
        return nullptr;
    }
    return data;
}

void SaveLoadController::RemoveGameData() {
    const std::string path = SavePath();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        Log::Info("there is no gamedata.");
        return;
    }
    if (::unlink(path.c_str()) != 0) {
        Log::Exception(Errno("Cannot delete the save file", path));
        return;
    }
    Log::Info("Save Data Deleted.");
}

}  // namespace gf
