/*
 * Carries out whole-file writes for the front, either inline or through a one-thread queue, and
 * supplies an in-memory backend that keeps files in a map. UseThread picks the route for each
 * write, and both routes end in the backend's WriteAtomic and a step of g_changes. A queued job
 * passes from queue_ to the thread's own local and then to results_, each handover under mutex_,
 * and its callbacks run when Poll empties results_. FilesState has no lock of its own, so the
 * front's calls belong on one thread; g_changes is atomic because the writer thread moves it too.
 */
#include "platform/files.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <utility>

namespace gf {

// ---------------------------------------------------------------------------------------------
// NullFilesBackend

bool NullFilesBackend::Failing(Step step, std::string& error) const {
    // Leaves `error` alone when the step is not set to fail, so a caller's text survives a passing
    // check.
    auto it = failing_.find(step);
    if (it == failing_.end()) return false;
    error = it->second;
    return true;
}

void NullFilesBackend::Fail(Step step, std::string error) {
    failing_[step] = std::move(error);
}

void NullFilesBackend::Heal(Step step) {
    failing_.erase(step);
}

bool NullFilesBackend::WriteAtomic(const std::string& path, std::string_view bytes,
                                   std::string& error) {
    // No temporary entry enters the map: the name serves the error texts. With Rename set to fail
    // with "x", writing "a" gives "cannot replace a: x".
    const std::string temp = path + ".tmp";
    const struct {
        Step step;
        const char* what;
        const std::string& name;
    } steps[] = {{Step::Create, "cannot create ", temp},
                 {Step::Write, "cannot write ", temp},
                 {Step::Flush, "cannot flush ", temp},
                 {Step::Rename, "cannot replace ", path}};
    // All four steps are checked before files_ is touched, so a failure at any of them leaves the
    // old bytes in place. The first failing step in this order names the error.
    for (const auto& s : steps) {
        std::string why;
        if (Failing(s.step, why)) {
            error = s.what + s.name + ": " + why;
            return false;
        }
    }
    files_[path] = std::string(bytes);
    ++writes_;
    return true;
}

ReadStatus NullFilesBackend::Read(const std::string& path, std::size_t most, std::string& bytes,
                                  std::string& error) {
    // Cleared before any check, so every outcome but Read leaves `bytes` empty. A missing file is
    // reported as Missing even while Step::Read is set to fail.
    bytes.clear();
    auto it = files_.find(path);
    if (it == files_.end()) {
        error = "cannot open " + path + ": No such file or directory";
        return ReadStatus::Missing;
    }
    std::string why;
    if (Failing(Step::Read, why)) {
        error = "cannot read " + path + ": " + why;
        return ReadStatus::Failed;
    }
    // A file of exactly `most` bytes still passes.
    if (it->second.size() > most) {
        error = path + " is larger than " + std::to_string(most) + " bytes";
        return ReadStatus::Failed;
    }
    bytes = it->second;
    return ReadStatus::Read;
}

bool NullFilesBackend::Exists(const std::string& path) {
    return files_.count(path) != 0;
}

ReadStatus NullFilesBackend::Remove(const std::string& path, std::string& error) {
    auto it = files_.find(path);
    if (it == files_.end()) return ReadStatus::Missing;
    std::string why;
    if (Failing(Step::Remove, why)) {
        error = "cannot remove " + path + ": " + why;
        return ReadStatus::Failed;
    }
    files_.erase(it);
    // ReadStatus::Read here means that the file was there and is now gone.
    return ReadStatus::Read;
}

bool NullFilesBackend::MoveAside(const std::string& path, std::string_view tag, std::string& kept,
                                 std::string& error) {
    std::string why;
    if (Failing(Step::Move, why)) {
        error = why;
        return false;
    }
    auto it = files_.find(path);
    if (it == files_.end()) {
        error = "No such file or directory";
        return false;
    }
    // Finds the highest number in use after path + tag; names whose rest is empty or not all
    // digits are passed over. For "a" with tag ".old", the names "a.old2", "a.old7" and "a.oldx"
    // give 7, so the file becomes "a.old8"; with none there it becomes "a.old1".
    long long highest = 0;
    const std::string prefix = path + std::string(tag);
    for (const auto& [name, bytes] : files_) {
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string rest = name.substr(prefix.size());
        if (!rest.empty() &&
            std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; }))
            highest = std::max(highest, std::stoll(rest.substr(0, 12)));
    }
    kept = prefix + std::to_string(highest + 1);
    // Adding a key to a std::map leaves `it` valid, so the bytes can be moved straight across.
    // `kept` is longer than `path`, so the erase below cannot hit the new entry.
    files_[kept] = std::move(it->second);
    files_.erase(path);
    return true;
}

LockStatus NullFilesBackend::LockFolder(const std::string& folder, const std::string& /*lockName*/,
                                        std::string& error) {
    // A folder held elsewhere is Busy even when Step::Lock is set to fail, and `error` is then
    // left as it was. Locking a folder already in locked_ gives Held again.
    if (elsewhere_.count(folder)) return LockStatus::Busy;
    if (Failing(Step::Lock, error)) return LockStatus::Failed;
    locked_.insert(folder);
    return LockStatus::Held;
}

void NullFilesBackend::RemoveTemporaries(const std::string& path) {
    files_.erase(path + ".tmp");
}

// ---------------------------------------------------------------------------------------------
// FileWriter

namespace {

// Files::Changes: every write, move and removal once done, on whichever thread did it.
std::atomic<uint64_t> g_changes{0};

std::vector<std::string> PathsOf(const std::vector<FileWrite>& files) {
    std::vector<std::string> paths;
    paths.reserve(files.size());
    for (const FileWrite& f : files) paths.push_back(f.path);
    return paths;
}

// The order of paths counts: {a, b} and {b, a} are different writes. The sizes are compared first
// because this form of std::equal would read past the end of a shorter `b`.
bool SamePaths(const std::vector<FileWrite>& a, const std::vector<FileWrite>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](auto& x, auto& y) { return x.path == y.path; });
}

// Makes and writes the files of one write in order, stopping at the first that fails; each
// file's outcome goes into `errors`. What made the bytes is let go of here, with the bytes.
void WriteFiles(FilesBackend& backend, std::vector<FileWrite>& files,
                std::vector<std::string>& errors) {
    errors.assign(files.size(), {});
    std::string failed;  // the first failure, which the files after it wait behind
    for (size_t i = 0; i < files.size(); ++i) {
        FileWrite& f = files[i];
        // With files a, b and c where b fails, a's error stays empty, b gets its own reason and c
        // gets "not written, as b was not written". Files behind the first failure never reach the
        // code that sets `failed`, so it goes on naming b.
        if (!failed.empty()) {
            errors[i] = "not written, as " + failed;
        } else {
            std::string bytes;
            try {
                // A null `bytes` function writes an empty file. An exception from it becomes this
                // file's error, so it does not escape on the writer thread, and the backend is not
                // called.
                if (f.bytes) bytes = f.bytes();
            } catch (const std::exception& e) {
                errors[i] = "cannot make the bytes of " + f.path + ": " + e.what();
            }
            if (errors[i].empty()) {
                // Success is judged by the error staying empty, not by the returned bool, so a
                // backend must set `error` whenever it fails.
                backend.WriteAtomic(f.path, bytes, errors[i]);
                ++g_changes;
            }
            if (!errors[i].empty()) failed = f.path + " was not written";
        }
        // Reached for skipped and failed files too, so whatever the function captured is freed on
        // the thread that ran the write, before the job goes back to the caller.
        f.bytes = nullptr;
    }
}

}  // namespace

// Run starts while the constructor is still at work, so thread_ must stay the last member
// declared: the mutex, queues and flags it uses are then already built.
FileWriter::FileWriter(std::shared_ptr<FilesBackend> backend)
    : backend_(std::move(backend)), thread_([this] { Run(); }) {}

FileWriter::~FileWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex so that the thread cannot check its wait condition, miss the change
        // and then sleep through the notify.
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
    // After the join no more results can arrive, so this last Poll hands out every outcome left,
    // on the destroying thread.
    Poll();
}

void FileWriter::Write(std::vector<FileWrite> files) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A write of these paths not yet begun: the newer files take its place in the line. What
        // made the older bytes is let go of on the thread, not in the caller's frame.
        auto it = std::find_if(queue_.begin(), queue_.end(),
                               [&](const Job& job) { return SamePaths(job.files, files); });
        // The job in flight has already left queue_, so it is never replaced; a new write of its
        // paths queues behind it.
        if (it != queue_.end()) {
            dropped_.push_back(std::move(it->files));
            it->files = std::move(files);
        } else {
            queue_.push_back({std::move(files), {}});
        }
    }
    wake_.notify_one();
}

void FileWriter::Write(std::string path, std::string bytes, Done done) {
    // The function moves its bytes out, so it yields them once only; WriteFiles calls it once.
    std::vector<FileWrite> files;
    files.push_back({std::move(path), [b = std::move(bytes)]() mutable { return std::move(b); },
                     std::move(done)});
    Write(std::move(files));
}

void FileWriter::Run() {
    backend_->OnWriterThread();
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        // The queue is tested rather than stop_, so a stop with three jobs waiting still writes
        // all three.
        if (queue_.empty()) return;  // stopping, with every write done
        Job job = std::move(queue_.front());
        queue_.pop_front();
        // Busy cannot see the local `job`, so its paths are copied to where a waiter can find them
        // under the mutex.
        writing_ = PathsOf(job.files);
        inFlight_ = true;
        std::vector<std::vector<FileWrite>> dropped;
        // Taken under the lock but destroyed after the unlock: freeing captures may be slow or run
        // code that calls Write, which would deadlock on mutex_. A replaced write always leaves a
        // job in the queue, so a later pass gets here to free it.
        dropped.swap(dropped_);
        lock.unlock();
        dropped.clear();
        WriteFiles(*backend_, job.files, job.errors);
        lock.lock();
        inFlight_ = false;
        writing_.clear();
        // Stored under the same lock that clears inFlight_, so a Wait that sees the path idle
        // finds the outcome ready for its Poll.
        results_.push_back(std::move(job));
        finished_.notify_all();
    }
}

// A path counts as busy until the whole job holding it is done, even if its own file is already
// written.
bool FileWriter::Busy(const std::string& path) const {
    if (path.empty()) return inFlight_ || !queue_.empty();
    if (inFlight_ && std::find(writing_.begin(), writing_.end(), path) != writing_.end())
        return true;
    return std::any_of(queue_.begin(), queue_.end(), [&](const Job& job) {
        return std::any_of(job.files.begin(), job.files.end(),
                           [&](const FileWrite& f) { return f.path == path; });
    });
}

void FileWriter::Poll() {
    std::deque<Job> done;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The results are taken out first and the callbacks run without the lock, so a `done` may
        // call Write or Poll.
        done.swap(results_);
    }
    for (Job& job : done)
        for (size_t i = 0; i < job.files.size(); ++i)
            if (job.files[i].done) job.files[i].done(job.errors[i]);
}

void FileWriter::Wait(const std::string& path) {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // Each finished job wakes every waiter, which checks its own path again. The Poll below
        // hands out all finished outcomes, those of other paths included.
        finished_.wait(lock, [&] { return !Busy(path); });
    }
    Poll();
}

std::size_t FileWriter::Pending() {
    std::lock_guard<std::mutex> lock(mutex_);
    // A finished write not yet polled is no longer counted.
    return queue_.size() + (inFlight_ ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------
// Files

namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

struct FilesState {
    std::shared_ptr<FilesBackend> backend = std::make_shared<NullFilesBackend>();
    bool threadWanted = false;
    std::unique_ptr<FileWriter> writer;  // made on the first write that may use it
};

FilesState& State() {
    // Built on first use, so static initialisers elsewhere can call the front.
    static FilesState state;
    return state;
}

// NullFilesBackend keeps the default ThreadSafeWrites of false, so with it writes stay inline even
// when the thread is wanted.
bool UseThread() {
    const FilesState& s = State();
    return kThreads && s.threadWanted && s.backend->ThreadSafeWrites();
}

// The thread starts with the host rather than in the first frame that saves.
void StartWriter() {
    FilesState& s = State();
    if (UseThread() && !s.writer) s.writer = std::make_unique<FileWriter>(s.backend);
}

}  // namespace

std::shared_ptr<FilesBackend> Files::SetBackend(std::shared_ptr<FilesBackend> backend) {
    FilesState& s = State();
    // Must come before the swap: the writer's destructor drains its queue into the old backend and
    // runs the remaining callbacks. StartWriter comes last because UseThread has to ask the new
    // backend.
    s.writer.reset();  // waits for the old backend's writes
    auto previous = std::move(s.backend);
    s.backend = backend ? std::move(backend) : std::make_shared<NullFilesBackend>();
    StartWriter();
    return previous;
}

FilesBackend& Files::Backend() {
    return *State().backend;
}

void Files::SetWriterThread(bool on) {
    FilesState& s = State();
    if (!on) s.writer.reset();
    s.threadWanted = on;
    StartWriter();
}

bool Files::WriterThread() {
    return UseThread();
}

void Files::Write(std::string path, std::string bytes, FileWriter::Done done) {
    FilesState& s = State();
    // Inline, `done` runs before Write returns, so a caller must not hold a lock that its callback
    // takes.
    if (!UseThread()) {
        std::string error;
        s.backend->WriteAtomic(path, bytes, error);
        ++g_changes;
        if (done) done(error);
        return;
    }
    if (!s.writer) s.writer = std::make_unique<FileWriter>(s.backend);
    s.writer->Write(std::move(path), std::move(bytes), std::move(done));
}

void Files::Write(std::vector<FileWrite> files) {
    FilesState& s = State();
    if (!UseThread()) {
        std::vector<std::string> errors;
        WriteFiles(*s.backend, files, errors);
        for (size_t i = 0; i < files.size(); ++i)
            if (files[i].done) files[i].done(errors[i]);
        return;
    }
    if (!s.writer) s.writer = std::make_unique<FileWriter>(s.backend);
    s.writer->Write(std::move(files));
}

void Files::Poll() {
    if (FileWriter* w = State().writer.get()) w->Poll();
}

void Files::Wait(const std::string& path) {
    if (FileWriter* w = State().writer.get()) w->Wait(path);
}

ReadStatus Files::Read(const std::string& path, std::size_t most, std::string& bytes,
                       std::string& error) {
    // Waiting also polls, so callbacks of finished writes, for any path, may run inside this call;
    // the same goes for the other calls here that wait.
    Wait(path);
    return Backend().Read(path, most, bytes, error);
}

bool Files::Exists(const std::string& path) {
    Wait(path);
    return Backend().Exists(path);
}

ReadStatus Files::Remove(const std::string& path, std::string& error) {
    Wait(path);
    ++g_changes;
    return Backend().Remove(path, error);
}

bool Files::MoveAside(const std::string& path, std::string_view tag, std::string& kept,
                      std::string& error) {
    Wait(path);
    ++g_changes;
    return Backend().MoveAside(path, tag, kept, error);
}

LockStatus Files::LockFolder(const std::string& folder, const std::string& lockName,
                             std::string& error) {
    return Backend().LockFolder(folder, lockName, error);
}

void Files::RemoveTemporaries(const std::string& path) {
    // Without the wait, the temporary file of a write in flight could be removed before its
    // rename.
    Wait(path);
    ++g_changes;
    Backend().RemoveTemporaries(path);
}

uint64_t Files::Changes() {
    return g_changes.load();
}

// backend_ is declared before previous_, so it exists by the time SetBackend receives it.
ScopedNullFiles::ScopedNullFiles()
    : backend_(std::make_shared<NullFilesBackend>()), previous_(Files::SetBackend(backend_)) {}

ScopedNullFiles::~ScopedNullFiles() {
    // Nested scopes must end in reverse order, as each puts back the backend it found.
    Files::SetBackend(previous_);
}

}  // namespace gf
