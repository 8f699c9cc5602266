// Files: the few things done with files that must never lose one: replace a file whole (a
// temporary file of its own beside it, flushed, then renamed over it, so a crash at any moment
// leaves the old file or the new one), move a file aside under the next free numbered name, hold
// a folder against a second process, and read a file whole up to a size without ever blocking.
//
// Callers use the static Files front. The backend does the system calls: NullFilesBackend (the
// default) keeps files in memory, and a test can make any step fail (a full disk, a rename or an
// open that fails) without a disk; PosixFilesBackend (platform/backend/posix/) is the real one,
// which the hosts install.
//
// Writes go through Files::Write. With the writer thread on (Files::SetWriterThread, off by
// default and in every build without threads) the bytes are made, written, flushed and renamed on
// the thread, so the caller's frame never waits on the disk nor on making the bytes; a write that
// has not begun when the next one of the same paths comes is replaced by it. One write may hold
// several files: they are written in order, and when one fails the ones after it are not written
// (a file that belongs with another never gets ahead of it). Each file's outcome comes back to its
// `done` on the caller's thread, from Poll or Wait. Without the thread a write is done before
// Write returns. Read, MoveAside and Remove of a path first let every write of it finish, so they
// see the last bytes asked for.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace gf {

enum class ReadStatus { Read, Missing, Failed };
enum class LockStatus { Held, Busy, Failed };

class FilesBackend {
  public:
    virtual ~FilesBackend() = default;
    // Replaces `path` with `bytes` whole, or leaves it as it was and sets `error`.
    virtual bool WriteAtomic(const std::string& path, std::string_view bytes,
                             std::string& error) = 0;
    // A regular file whole, refused when it holds more than `most` bytes; a FIFO, a device or a
    // folder is an error at once.
    virtual ReadStatus Read(const std::string& path, std::size_t most, std::string& bytes,
                            std::string& error) = 0;
    virtual bool Exists(const std::string& path) = 0;
    // Missing when there was nothing to remove.
    virtual ReadStatus Remove(const std::string& path, std::string& error) = 0;
    // Moves `path` to `path` + `tag` + N, N past the highest such name in the folder, never over
    // a file that is there; `kept` is the new name.
    virtual bool MoveAside(const std::string& path, std::string_view tag, std::string& kept,
                           std::string& error) = 0;
    // Holds `folder` for this process until it ends: Busy when another process holds it.
    virtual LockStatus LockFolder(const std::string& folder, const std::string& lockName,
                                  std::string& error) = 0;
    // Removes what writes of `path` cut short by a kill left behind.
    virtual void RemoveTemporaries(const std::string& path) = 0;
    // Whether WriteAtomic may run on another thread than the other calls.
    virtual bool ThreadSafeWrites() const { return false; }
    // Called first on the writer thread: a backend may let the thread give way to the others.
    virtual void OnWriterThread() {}
};

// Files in memory, in one flat map of paths. Every step can be made to fail.
class NullFilesBackend : public FilesBackend {
  public:
    enum class Step {
        Create,  // the temporary file cannot be made (a read-only folder)
        Write,   // the bytes do not fit (a full disk)
        Flush,   // the flush fails
        Rename,  // the temporary file cannot replace the file
        Read,    // the file cannot be read
        Move,    // a file cannot be moved aside
        Remove,  // a file cannot be removed
        Lock,    // the folder cannot be locked at all
    };

    bool WriteAtomic(const std::string& path, std::string_view bytes, std::string& error) override;
    ReadStatus Read(const std::string& path, std::size_t most, std::string& bytes,
                    std::string& error) override;
    bool Exists(const std::string& path) override;
    ReadStatus Remove(const std::string& path, std::string& error) override;
    bool MoveAside(const std::string& path, std::string_view tag, std::string& kept,
                   std::string& error) override;
    LockStatus LockFolder(const std::string& folder, const std::string& lockName,
                          std::string& error) override;
    void RemoveTemporaries(const std::string& path) override;

    // Every later call of `step` fails with `error` (a strerror text) until Heal.
    void Fail(Step step, std::string error);
    void Heal(Step step);
    // A folder another process holds.
    void HoldElsewhere(const std::string& folder) { elsewhere_.insert(folder); }

    // The files as they are: path -> bytes.
    const std::map<std::string, std::string>& files() const { return files_; }
    void Put(const std::string& path, std::string bytes) { files_[path] = std::move(bytes); }
    int writes() const { return writes_; }  // whole writes done

  private:
    bool Failing(Step step, std::string& error) const;
    std::map<std::string, std::string> files_;
    std::map<Step, std::string> failing_;
    std::set<std::string> locked_, elsewhere_;
    int writes_ = 0;
};

// One file of a write: where it goes, what makes its bytes (on the writer thread when that is
// on: it must read nothing the caller goes on changing) and who hears how it went ("" when
// written).
struct FileWrite {
    std::string path;
    std::function<std::string()> bytes;
    std::function<void(const std::string& error)> done;
};

// One thread that writes files whole, in the order asked, for the Files front.
class FileWriter {
  public:
    using Done = std::function<void(const std::string& error)>;  // "" when written

    explicit FileWriter(std::shared_ptr<FilesBackend> backend);
    ~FileWriter();  // waits for every write asked for
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Queues the write; an earlier write of the same paths that has not begun gives its place
    // in the line to this one (its `done`s hear nothing: the newer files stand for it).
    void Write(std::vector<FileWrite> files);
    void Write(std::string path, std::string bytes, Done done);
    // Calls `done` of every write finished since the last call.
    void Poll();
    // Waits for every write of `path` (all writes when empty), then polls.
    void Wait(const std::string& path = {});
    // Writes queued or in flight.
    std::size_t Pending();

  private:
    struct Job {
        std::vector<FileWrite> files;
        std::vector<std::string> errors;  // one a file, once written
    };
    void Run();
    bool Busy(const std::string& path) const;  // under mutex_

    std::shared_ptr<FilesBackend> backend_;
    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::deque<Job> queue_;
    std::deque<Job> results_;
    std::vector<std::vector<FileWrite>> dropped_;  // replaced before they began
    std::vector<std::string> writing_;             // the paths of the write in flight
    bool inFlight_ = false;
    bool stop_ = false;
    std::thread thread_;
};

class Files {
  public:
    // Installs `backend` (null: a fresh NullFilesBackend), after every write of the old one is
    // done; returns the old one.
    static std::shared_ptr<FilesBackend> SetBackend(std::shared_ptr<FilesBackend> backend);
    static FilesBackend& Backend();

    // Whether writes go to the writer thread. Off in builds without threads whatever is asked.
    static void SetWriterThread(bool on);
    static bool WriterThread();

    // Replaces `path` with `bytes` whole; `done` hears the outcome ("" or what failed).
    static void Write(std::string path, std::string bytes, FileWriter::Done done);
    // Replaces each file whole, in order, as one write (see above).
    static void Write(std::vector<FileWrite> files);
    // Hands finished writes their outcome; a frame calls it.
    static void Poll();
    // Waits for every write (of `path` alone when given) and hands out the outcomes: before
    // quitting, and before a path is read or moved.
    static void Wait(const std::string& path = {});

    static ReadStatus Read(const std::string& path, std::size_t most, std::string& bytes,
                           std::string& error);
    static bool Exists(const std::string& path);
    static ReadStatus Remove(const std::string& path, std::string& error);
    static bool MoveAside(const std::string& path, std::string_view tag, std::string& kept,
                          std::string& error);
    static LockStatus LockFolder(const std::string& folder, const std::string& lockName,
                                 std::string& error);
    static void RemoveTemporaries(const std::string& path);

    // How many writes, moves and removals were done through the front so far (a write counted
    // once it is done): what keeps a copy of the files elsewhere looks again only when it moved.
    static uint64_t Changes();
};

// Installs a fresh NullFilesBackend while it lives (tests).
class ScopedNullFiles {
  public:
    ScopedNullFiles();
    ~ScopedNullFiles();
    ScopedNullFiles(const ScopedNullFiles&) = delete;
    ScopedNullFiles& operator=(const ScopedNullFiles&) = delete;
    NullFilesBackend& backend() const { return *backend_; }
    NullFilesBackend* operator->() const { return backend_.get(); }

  private:
    std::shared_ptr<NullFilesBackend> backend_;
    std::shared_ptr<FilesBackend> previous_;
};

}  // namespace gf
