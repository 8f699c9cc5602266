#include "platform/backend/posix/PosixFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

namespace gf {

namespace {

constexpr std::string_view kTempTag = ".tmp";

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

std::string NameOf(const std::string& path) {
    return path.substr(path.find_last_of('/') + 1);
}

// Makes the rename itself durable; a folder that cannot be synced is not worth failing for.
void SyncFolder(const std::string& path) {
    int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A temporary file name no other write uses: two writes of one process have two numbers, and two
// processes have two ids.
std::string TempPath(const std::string& path) {
    static std::atomic<unsigned long long> count{0};
    return path + std::string(kTempTag) + "-" + std::to_string(::getpid()) + "-" +
           std::to_string(++count);
}

// The N of `name` when it is `base` + `tag` + N, else 0.
long long TagNumber(std::string_view name, std::string_view base, std::string_view tag) {
    if (name.size() <= base.size() + tag.size() || name.substr(0, base.size()) != base ||
        name.substr(base.size(), tag.size()) != tag)
        return 0;
    long long n = 0;
    for (char ch : name.substr(base.size() + tag.size())) {
        if (ch < '0' || ch > '9') return 0;
        n = n * 10 + (ch - '0');
        if (n > std::numeric_limits<int32_t>::max()) return 0;
    }
    return n;
}

bool IsTemporary(std::string_view name, std::string_view base) {
    if (name.substr(0, base.size()) != base) return false;
    const std::string_view rest = name.substr(base.size());
    return rest == kTempTag || rest.substr(0, kTempTag.size() + 1) == std::string(kTempTag) + "-";
}

// A flock without waiting: 0 held, else the errno.
int TryLock(int fd) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        return errno;
    }
    return 0;
}

}  // namespace

bool PosixFilesBackend::WriteAtomic(const std::string& path, std::string_view bytes,
                                    std::string& error) {
    const std::string temp = TempPath(path);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Errno("cannot create", temp);
        return false;
    }
    bool ok = WriteAll(fd, bytes);
    error = ok ? "" : Errno("cannot write", temp);
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = Errno("cannot flush", temp);
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = Errno("cannot close", temp);
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = Errno("cannot replace", path);
    }
    if (!ok) {
        ::unlink(temp.c_str());  // the file is untouched
        return false;
    }
    SyncFolder(path);
    return true;
}

ReadStatus PosixFilesBackend::Read(const std::string& path, std::size_t most, std::string& bytes,
                                   std::string& error) {
    bytes.clear();
    // The kind is looked at before opening (opening a FIFO waits for a writer), and again on
    // what was opened, without waiting, in case the name changed in between.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        const bool missing = errno == ENOENT;
        error = Errno("cannot open", path);
        return missing ? ReadStatus::Missing : ReadStatus::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        error = path + " is not a regular file";
        return ReadStatus::Failed;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        error = Errno("cannot open", path);
        return ReadStatus::Failed;
    }
    error.clear();
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = path + " is not a regular file";
    } else if (static_cast<unsigned long long>(st.st_size) > most) {
        error = path + " is larger than " + std::to_string(most) + " bytes";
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
    return error.empty() ? ReadStatus::Read : ReadStatus::Failed;
}

bool PosixFilesBackend::Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

ReadStatus PosixFilesBackend::Remove(const std::string& path, std::string& error) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) return ReadStatus::Missing;
    if (::unlink(path.c_str()) != 0) {
        error = Errno("cannot remove", path);
        return ReadStatus::Failed;
    }
    return ReadStatus::Read;
}

bool PosixFilesBackend::MoveAside(const std::string& path, std::string_view tag, std::string& kept,
                                  std::string& error) {
    const std::string folder = FolderOf(path);
    const std::string base = NameOf(path);
    long long highest = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec))
        highest = std::max(highest, TagNumber(it->path().filename().string(), base, tag));
    int why = EEXIST;
    for (long long n = highest + 1; n <= std::numeric_limits<int32_t>::max(); ++n) {
        kept = path + std::string(tag) + std::to_string(n);
        // A second name first: it cannot replace a file that is there.
        if (::link(path.c_str(), kept.c_str()) == 0) {
            // Should the old name stay, a write only renames over it: the bytes stay under `kept`.
            ::unlink(path.c_str());
            return true;
        }
        why = errno;
        if (why == EEXIST) continue;
        // A folder in the file's place, or storage without hard links: the name is checked
        // first, and nothing else writes in a folder this process holds.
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

LockStatus PosixFilesBackend::LockFolder(const std::string& folder, const std::string& lockName,
                                         std::string& error) {
    // The descriptors stay open (and so locked) until the process ends; one pair per folder.
    static std::mutex mutex;
    static std::map<std::string, int> held;
    std::lock_guard<std::mutex> guard(mutex);
    if (held.count(folder)) return LockStatus::Held;

    // The folder itself: no name in it can be taken away, replaced or made unwritable while we
    // play. The lock file as well, which earlier builds lock alone; it is opened for reading
    // when it cannot be opened for writing (a lock needs no more), and a folder in its place
    // locks as well as a file.
    const std::string lockPath = folder + "/" + lockName;
    int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::string folderError = folderFd < 0 ? Errno("cannot open", folder) : "";
    int fileFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    if (fileFd < 0) fileFd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    std::string fileError = fileFd < 0 ? Errno("cannot open", lockPath) : "";
    auto release = [&] {
        if (folderFd >= 0) ::close(folderFd);
        if (fileFd >= 0) ::close(fileFd);
    };
    bool locked = false;
    for (auto [fd, what] : {std::pair{&folderFd, &folderError}, std::pair{&fileFd, &fileError}}) {
        if (*fd < 0) continue;
        const int why = TryLock(*fd);
        if (why == EWOULDBLOCK) {
            release();
            return LockStatus::Busy;
        }
        if (why == 0) {
            locked = true;
        } else {
            errno = why;
            *what = Errno("cannot lock", what == &folderError ? folder : lockPath);
            ::close(*fd);
            *fd = -1;
        }
    }
    if (!locked) {
        error = folderError.empty() ? fileError : folderError;
        release();
        return LockStatus::Failed;
    }
    held.emplace(folder, folderFd >= 0 ? folderFd : fileFd);
    return LockStatus::Held;
}

void PosixFilesBackend::RemoveTemporaries(const std::string& path) {
    const std::string base = NameOf(path);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(FolderOf(path), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code kind;
        if (IsTemporary(it->path().filename().string(), base) && it->is_regular_file(kind)) {
            std::error_code removed;
            std::filesystem::remove(it->path(), removed);
        }
    }
}

void PosixFilesBackend::OnWriterThread() {
#if defined(__linux__)
    // Linux gives each thread a nice value of its own: ten below the game's. Not the idle class:
    // a machine kept busy by other programs would then hold a save back for as long as they run.
    const auto thread = static_cast<id_t>(syscall(SYS_gettid));
    errno = 0;
    const int own = getpriority(PRIO_PROCESS, thread);
    if (errno == 0) setpriority(PRIO_PROCESS, thread, std::min(own + 10, 19));
#endif
}

}  // namespace gf
