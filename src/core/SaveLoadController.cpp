#include "core/SaveLoadController.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <string_view>
#include <system_error>

#include "core/GameDataSerializer.h"
#include "platform/application.h"
#include "platform/log.h"

namespace gf {

namespace {

// Far above any real record (a full large farm is a few megabytes); a bigger file is not ours.
constexpr off_t kMaxSaveBytes = off_t{256} << 20;

constexpr std::string_view kTempTag = ".tmp";
constexpr std::string_view kUnreadableTag = ".unreadable-";

// The files this run must not write over: unreadable ones that could not be moved aside.
std::set<std::string>& KeptInPlace() {
    static std::set<std::string> paths;
    return paths;
}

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

std::string FolderOf(const std::string& path) {
    std::string folder = path.substr(0, path.find_last_of('/') + 1);
    return folder.empty() ? "." : folder;
}

// Makes the rename itself durable; a folder that cannot be synced is not worth failing for.
void SyncFolder(const std::string& path) {
    int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A temporary file name no other save uses: two saves of one process follow each other, and two
// processes have two ids.
std::string TempPath(const std::string& path) {
    static unsigned long long count = 0;
    return path + std::string(kTempTag) + "-" + std::to_string(::getpid()) + "-" +
           std::to_string(++count);
}

// The N of `name` when it is `base` + ".unreadable-N", else 0.
long long UnreadableNumber(std::string_view name, std::string_view base) {
    if (name.size() <= base.size() + kUnreadableTag.size() || name.substr(0, base.size()) != base ||
        name.substr(base.size(), kUnreadableTag.size()) != kUnreadableTag)
        return 0;
    long long n = 0;
    for (char ch : name.substr(base.size() + kUnreadableTag.size())) {
        if (ch < '0' || ch > '9') return 0;
        n = n * 10 + (ch - '0');
        if (n > std::numeric_limits<int32_t>::max()) return 0;
    }
    return n;
}

// Moves `path` to the first name `path`.unreadable-N past every one in its folder, never over a
// file that is there. False with `error` set when it cannot be moved.
bool MoveAside(const std::string& path, std::string& kept, std::string& error) {
    const std::string folder = FolderOf(path);
    const std::string base = path.substr(path.find_last_of('/') + 1);
    long long highest = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec))
        highest = std::max(highest, UnreadableNumber(it->path().filename().string(), base));
    int why = EEXIST;
    for (long long n = highest + 1; n <= std::numeric_limits<int32_t>::max(); ++n) {
        kept = path + std::string(kUnreadableTag) + std::to_string(n);
        // A second name first: it cannot replace a file that is there.
        if (::link(path.c_str(), kept.c_str()) == 0) {
            // Should the old name stay, a save only renames over it: the bytes stay under `kept`.
            ::unlink(path.c_str());
            return true;
        }
        why = errno;
        if (why == EEXIST) continue;
        // A folder in the save's place, or storage without hard links: the name is checked
        // first, and nothing else writes in the folder of a running game.
        struct stat st {};
        if (::lstat(kept.c_str(), &st) == 0) {
            why = EEXIST;
            continue;
        }
        if (errno != ENOENT) {
            why = errno;
            break;
        }
        if (::rename(path.c_str(), kept.c_str()) == 0) return true;
        why = errno;
        break;
    }
    error = why == EEXIST ? "no free name is left" : std::strerror(why);
    return false;
}

// After a failed load: the file is kept for the player, beside the save or else in place.
// `what` names it in the log ("save file").
void KeepUnreadable(const std::string& path, const std::string& what) {
    std::string kept, error;
    if (MoveAside(path, kept, error)) {
        Log::Info("The " + what + " could not be read and was kept as " + kept);
        return;
    }
    KeptInPlace().insert(path);
    Log::Exception("The unreadable " + what + " " + path + " cannot be kept aside (" + error +
                   "): the game will not save over it during this run");
}

// Writes `bytes` as `path` through a temporary file that is flushed and renamed over it; on any
// failure the old file is untouched. `failing` opens the log line ("Cannot save the game").
void ReplaceFile(const std::string& path, std::string_view bytes, const std::string& failing) {
    if (KeptInPlace().count(path)) return;  // said once, when the load failed
    const std::string temp = TempPath(path);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Exception(Errno(failing + ": cannot create", temp));
        return;
    }
    bool ok = WriteAll(fd, bytes);
    std::string failure = ok ? "" : Errno(failing + ": cannot write", temp);
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        failure = Errno(failing + ": cannot flush", temp);
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = Errno(failing + ": cannot close", temp);
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        failure = Errno(failing + ": cannot replace", path);
    }
    if (!ok) {
        ::unlink(temp.c_str());  // the previous file is untouched
        Log::Exception(failure);
        return;
    }
    SyncFolder(path);
}

bool IsStaleTemporary(std::string_view name, std::string_view base) {
    if (name.substr(0, base.size()) != base) return false;
    const std::string_view rest = name.substr(base.size());
    return rest == kTempTag || rest.substr(0, kTempTag.size() + 1) == std::string(kTempTag) + "-";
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
    ReplaceFile(SavePath(), GameDataSerializer::Serialize(gameData), "Cannot save the game");
}

void SaveLoadController::SaveExtras(const GameExtras& extras) {
    ReplaceFile(ExtrasPath(), extras.Serialize(), "Cannot save the game's extras");
}

bool SaveLoadController::ReadSaveFile(const std::string& path, std::string& bytes,
                                      std::string& error) {
    bytes.clear();
    // The kind is looked at before opening (opening a FIFO waits for a writer), and again on
    // what was opened, without waiting, in case the name changed in between.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        error = Errno("cannot open", path);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = path + " is not a regular file";
        return false;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        error = Errno("cannot open", path);
        return false;
    }
    error.clear();
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = path + " is not a regular file";
    } else if (st.st_size > kMaxSaveBytes) {
        error = path + " is too large to be a save file";
    } else {
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        while (got < bytes.size()) {
            ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = Errno("cannot read", path);
                break;
            }
            if (n == 0) break;
            got += static_cast<size_t>(n);
        }
        bytes.resize(got);
    }
    ::close(fd);
    if (!error.empty()) bytes.clear();
    return error.empty();
}

std::shared_ptr<GameData> SaveLoadController::LoadData() {
    const std::string path = SavePath();
    KeptInPlace().erase(path);  // a new load looks afresh
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) {
        Log::Info("There is no saved file");
        return nullptr;
    }
    std::string bytes, error;
    if (!ReadSaveFile(path, bytes, error)) {
        Log::Exception("Cannot load the game: " + error);
        KeepUnreadable(path, "save file");
        return nullptr;
    }
    std::shared_ptr<GameData> data = GameDataSerializer::Deserialize(std::move(bytes), error);
    if (!data) {
        Log::Exception("Cannot load the game from " + path + ": " + error);
        KeepUnreadable(path, "save file");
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
    KeptInPlace().erase(path);
    Log::Info("Save Data Deleted.");
    // The extras belong to the farm that is gone.
    const std::string extras = ExtrasPath();
    if (::unlink(extras.c_str()) == 0 || errno == ENOENT) {
        KeptInPlace().erase(extras);
    } else {
        Log::Exception(Errno("Cannot delete the extras file", extras));
    }
}

std::shared_ptr<GameExtras> SaveLoadController::LoadExtras() {
    const std::string path = ExtrasPath();
    KeptInPlace().erase(path);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) return nullptr;
    std::string bytes, error;
    if (!ReadSaveFile(path, bytes, error)) {
        Log::Exception("Cannot load the game's extras: " + error);
        KeepUnreadable(path, "extras file");
        return nullptr;
    }
    std::shared_ptr<GameExtras> extras = GameExtras::Deserialize(bytes, error);
    if (!extras) {
        Log::Exception("Cannot load the game's extras from " + path + ": " + error);
        KeepUnreadable(path, "extras file");
        return nullptr;
    }
    return extras;
}

std::optional<std::string> SaveLoadController::ClaimDataFolder() {
    const std::string folder = Application::PersistentDataPath();
    // The descriptors stay open (and so locked) until the process ends; one per folder claimed.
    static std::map<std::string, int> held;
    if (held.count(folder)) return std::nullopt;
    const std::string lockPath = folder + "/" + kLockFileName;
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        // Nothing can be saved in such a folder either; the game plays on as it always has.
        Log::Error(Errno("Cannot lock the data folder: cannot open", lockPath));
        return std::nullopt;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) return folder + " is already in use by another Grillfield";
        errno = why;
        Log::Error(Errno("Cannot lock the data folder: cannot lock", lockPath));
        return std::nullopt;
    }
    held.emplace(folder, fd);

    // Only a save cut short by a kill leaves a temporary file, and no other game writes here now.
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code kind;
        const std::string name = it->path().filename().string();
        if ((IsStaleTemporary(name, saveFileName) || IsStaleTemporary(name, extrasFileName)) &&
            it->is_regular_file(kind)) {
            std::error_code removed;
            std::filesystem::remove(it->path(), removed);
        }
    }
    return std::nullopt;
}

}  // namespace gf
