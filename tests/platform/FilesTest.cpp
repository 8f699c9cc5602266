/*
 * Checks how whole-file writes behave when they fail, queue up, replace one another or run in
 * groups, and how reads, moves and removals fit in between. Most tests put an in-memory backend
 * under the static Files calls, write through them, and compare the backend's stored files with
 * what the callbacks heard. With the writer thread on, a gated backend holds one write midway so
 * that later ones pile up behind it, and Files::Wait must return before results are compared. The
 * backend and the thread setting are shared by the whole process, so a test has to undo its
 * changes. The last three tests use real files in a temporary folder.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/posix/PosixFiles.h"
#include "platform/files.h"
#include "support/TempDataFolder.h"

namespace gf {
namespace {

using Step = NullFilesBackend::Step;

TEST(FilesTest, AWriteThatFailsAtAnyStepLeavesTheOldFileAsItWas) {
    for (Step step : {Step::Create, Step::Write, Step::Flush, Step::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        ScopedNullFiles files;
        files->Put("/data/save", "old");
        files->Fail(step, "No space left on device");
        // Starts as text no write reports, since success is reported as an empty string; a
        // callback that never ran can't pass for one that succeeded.
        std::string error = "not called";
        Files::Write("/data/save", "new", [&](const std::string& e) { error = e; });
        EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
        EXPECT_EQ(files->files().at("/data/save"), "old");
        // The same write must go through once the step works again, so a failure leaves nothing
        // behind that blocks the path.
        files->Heal(step);
        Files::Write("/data/save", "new", [&](const std::string& e) { error = e; });
        EXPECT_EQ(error, "");
        EXPECT_EQ(files->files().at("/data/save"), "new");
    }
}

// Installs `backend` with the writer thread on or off while it lives, and puts back what was.
class ScopedFiles {
  public:
    ScopedFiles(std::shared_ptr<FilesBackend> backend, bool thread)
        : previous_(Files::SetBackend(std::move(backend))) {
        // Comes after the initializer list, so the thread is switched on with the new backend
        // already in place.
        Files::SetWriterThread(thread);
    }
    // Undoes the constructor in reverse: the thread goes off before the old backend returns. Only
    // the backend is remembered; the thread is off afterwards whatever it was before.
    ~ScopedFiles() {
        Files::SetWriterThread(false);
        Files::SetBackend(previous_);
    }
    // A copy would put the previous backend back a second time, perhaps over one installed since.
    ScopedFiles(const ScopedFiles&) = delete;
    ScopedFiles& operator=(const ScopedFiles&) = delete;

  private:
    std::shared_ptr<FilesBackend> previous_;
};

// Writes whole files, but only as far as a test lets it: the writer thread can be held in the
// middle of a write.
class GatedFiles : public NullFilesBackend {
  public:
    // Notes the bytes before it blocks, so WaitForBegun can see a write that is still held.
    // Waiting on the condition releases the mutex, which lets Open and begun in meanwhile.
    bool WriteAtomic(const std::string& path, std::string_view bytes, std::string& error) override {
        std::unique_lock<std::mutex> lock(mutex_);
        begun_.push_back(std::string(bytes));
        changed_.notify_all();
        // The test on open_ lets a write that starts after Open pass straight through instead of
        // waiting for a notice already given.
        changed_.wait(lock, [&] { return open_; });
        return NullFilesBackend::WriteAtomic(path, bytes, error);
    }
    bool ThreadSafeWrites() const override { return true; }
    // Counts writes begun on every path together since the backend was made. There is no time
    // limit, so a write that never begins hangs the test.
    void WaitForBegun(size_t n) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return begun_.size() >= n; });
    }
    void Open() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Hands out a copy made under the lock, so the caller can compare it while the writer thread
    // adds more.
    std::vector<std::string> begun() {
        std::lock_guard<std::mutex> lock(mutex_);
        return begun_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> begun_;
    // Never set back to false: after Open, this backend holds no further write.
    bool open_ = false;
};

TEST(FilesTest, OnTheWriterThreadANewerWriteReplacesOneNotYetBegunAndWaitingFinishesThem) {
    auto backend = std::make_shared<GatedFiles>();
    ScopedFiles installed(backend, true);
    ASSERT_TRUE(Files::WriterThread());
    std::vector<std::string> heard;
    // Each callback keeps its own copy of the name and appends the error to it, so a success adds
    // the bare name and a failure would show up in the comparison.
    auto done = [&](std::string name) {
        return [&heard, name](const std::string& error) { heard.push_back(name + error); };
    };
    Files::Write("save", "first", done("first"));
    backend->WaitForBegun(1);  // the first is on the disk's way and cannot be taken back
    Files::Write("save", "second", done("second"));
    Files::Write("other", "beside", done("beside"));
    Files::Write("save", "third", done("third"));
    // Nothing is told before it is done, and nothing waited on the disk so far.
    Files::Poll();
    EXPECT_TRUE(heard.empty());
    backend->Open();
    Files::Wait();
    // "third" comes before "beside" although it was asked for later, because it took over the
    // queue place of "second". The callback of "second" is never called.
    EXPECT_EQ(backend->begun(), (std::vector<std::string>{"first", "third", "beside"}));
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "third", "beside"}));
    EXPECT_EQ(backend->files().at("save"), "third");
    EXPECT_EQ(backend->files().at("other"), "beside");
}

// One file of a write, its bytes given, its outcome written into `heard` under `name`.
FileWrite Part(std::string path, std::string bytes, std::vector<std::string>& heard) {
    // Copied before path is moved into the result, because the callback built after that move
    // still needs the name.
    const std::string name = path;
    return {std::move(path), [bytes] { return bytes; },
            [&heard, name](const std::string& error) { heard.push_back(name + ":" + error); }};
}

// Fails every write of one path.
class OnePathFails : public NullFilesBackend {
  public:
    explicit OnePathFails(std::string path) : path_(std::move(path)) {}
    bool WriteAtomic(const std::string& path, std::string_view bytes, std::string& error) override {
        // Returns before the base class stores anything, so the path never appears in files().
        if (path == path_) {
            error = "cannot write " + path + ": No space left on device";
            return false;
        }
        return NullFilesBackend::WriteAtomic(path, bytes, error);
    }
    bool ThreadSafeWrites() const override { return true; }

  private:
    std::string path_;
};

TEST(FilesTest, TheFilesOfOneWriteGoInOrderAndNoneAfterOneThatFailed) {
    for (bool thread : {false, true}) {
        SCOPED_TRACE(thread ? "on the writer thread" : "in the caller");
        auto backend = std::make_shared<OnePathFails>("save");
        // Old content makes a skipped write visible: it must still be there at the end.
        backend->Put("extras", "old extras");
        ScopedFiles installed(backend, thread);
        std::vector<std::string> heard;
        std::vector<FileWrite> files;
        files.push_back(Part("save", "new save", heard));
        files.push_back(Part("extras", "new extras", heard));
        Files::Write(std::move(files));
        // A separate call makes a separate group, so the failure of "save" must not stop it.
        std::vector<FileWrite> apart;
        apart.push_back(Part("other", "on its own", heard));
        Files::Write(std::move(apart));
        Files::Wait();
        // A skipped file still hears back, with the name of the one that stopped it. "other:" ends
        // at the colon because its error is empty.
        EXPECT_EQ(heard, (std::vector<std::string>{
                             "save:cannot write save: No space left on device",
                             "extras:not written, as save was not written", "other:"}));
        EXPECT_EQ(backend->files().at("extras"), "old extras");
        EXPECT_EQ(backend->files().at("other"), "on its own");
        EXPECT_EQ(backend->files().count("save"), 0u);
    }
}

TEST(FilesTest, OnTheWriterThreadTheBytesAreMadeThereAndANewerWriteOfTheSameFilesTakesThePlace) {
    auto backend = std::make_shared<GatedFiles>();
    ScopedFiles installed(backend, true);
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::thread::id> madeOn;
    // Guards madeOn, which the byte makers fill from the writer thread.
    std::mutex made;
    // The makers run after this lambda has returned, so they copy path and version and refer only
    // to the test's own variables.
    auto pair = [&](std::string version) {
        std::vector<FileWrite> files;
        for (std::string path : {"save", "extras"})
            files.push_back({path,
                             [&, path, version] {
                                 std::lock_guard<std::mutex> lock(made);
                                 madeOn.push_back(std::this_thread::get_id());
                                 return path + " " + version;
                             },
                             nullptr});
        return files;
    };
    // Keeps the writer busy, so that neither pair has begun when the second arrives. Otherwise
    // pair 1 might already be under way and could not be replaced.
    Files::Write("first", "held", nullptr);
    backend->WaitForBegun(1);
    Files::Write(pair("1"));
    Files::Write(pair("2"));
    backend->Open();
    Files::Wait();
    // The older pair was never made: the newer one stood for it, in its place, in its order.
    EXPECT_EQ(backend->begun(), (std::vector<std::string>{"held", "save 2", "extras 2"}));
    ASSERT_EQ(madeOn.size(), 2u);
    for (std::thread::id id : madeOn) EXPECT_NE(id, caller);
}

TEST(FilesTest, ReadingOrMovingAPathWaitsForItsWrites) {
    auto backend = std::make_shared<GatedFiles>();
    ScopedFiles installed(backend, true);
    Files::Write("save", "bytes", nullptr);
    backend->WaitForBegun(1);
    backend->Open();
    std::string bytes, error;
    EXPECT_EQ(Files::Read("save", 100, bytes, error), ReadStatus::Read);
    EXPECT_EQ(bytes, "bytes");
    // The gate is open by now, so this write may be waiting, running or finished when the move is
    // asked for; "later" must be what gets moved in each case.
    Files::Write("save", "later", nullptr);
    std::string kept;
    ASSERT_TRUE(Files::MoveAside("save", ".old-", kept, error));
    EXPECT_EQ(kept, "save.old-1");
    EXPECT_EQ(backend->files().at("save.old-1"), "later");
}

TEST(FilesTest, WhatChangesAFileMovesTheCountOfChangesAndWhatOnlyLooksDoesNot) {
    ScopedNullFiles files;
    std::string bytes, error, kept;
    // The order matters: the write makes the file that is read and moved, and the move makes the
    // "save.old-1" that is removed.
    const struct {
        const char* what;
        std::function<void()> step;
        bool changes;
    } cases[] = {
        {"a write", [] { Files::Write("save", "bytes", nullptr); }, true},
        {"a read", [&] { Files::Read("save", 100, bytes, error); }, false},
        {"a look", [] { Files::Exists("save"); }, false},
        {"a move aside", [&] { Files::MoveAside("save", ".old-", kept, error); }, true},
        {"a removal", [&] { Files::Remove("save.old-1", error); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t before = Files::Changes();
        c.step();
        EXPECT_EQ(Files::Changes() != before, c.changes);
    }
}

TEST(FilesTest, WithoutTheWriterThreadAWriteIsDoneBeforeItReturns) {
    TempDataFolder folder;
    ASSERT_FALSE(Files::WriterThread());
    std::string error = "not called";
    Files::Write(folder.File("a"), "bytes", [&](const std::string& e) { error = e; });
    // Checked with no Wait or Poll in between, so the callback too must have run inside the call.
    EXPECT_EQ(error, "");
    std::ifstream in(folder.File("a"));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "bytes");
}

#if defined(__linux__)
TEST(FilesTest, ThePosixWriterGivesWayToTheFrame) {
    TempDataFolder folder;
    Files::SetWriterThread(true);
    ASSERT_TRUE(Files::WriterThread());
    std::vector<FileWrite> files;
    // The byte maker runs on the writer thread, so it can ask for that thread's own priority and
    // pass it back as the file's content.
    files.push_back({folder.File("nice"),
                     [] {
                         return std::to_string(
                             getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid))));
                     },
                     nullptr});
    Files::Write(std::move(files));
    Files::Wait();
    Files::SetWriterThread(false);
    std::ifstream in(folder.File("nice"));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int own = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
    // The writer is ten steps nicer than the caller, up to the limit of 19: a caller at 0 gives
    // 10, one at 12 gives 19.
    EXPECT_EQ(text, std::to_string(std::min(own + 10, 19)));
}
#endif

TEST(FilesTest, ThePosixBackendReadsWithinItsBoundAndMovesAsideToTheNextFreeName) {
    TempDataFolder folder;
    PosixFilesBackend files;
    std::string error, bytes, kept;
    ASSERT_TRUE(files.WriteAtomic(folder.File("f"), "0123456789", error)) << error;
    // The bound is inclusive: ten bytes fail against 9 and are read against 10.
    EXPECT_EQ(files.Read(folder.File("f"), 9, bytes, error), ReadStatus::Failed);
    EXPECT_EQ(error, folder.File("f") + " is larger than 9 bytes");
    EXPECT_EQ(files.Read(folder.File("f"), 10, bytes, error), ReadStatus::Read);
    EXPECT_EQ(bytes, "0123456789");
    EXPECT_EQ(files.Read(folder.File("none"), 10, bytes, error), ReadStatus::Missing);
    std::ofstream(folder.File("f.x-7")) << "earlier";
    ASSERT_TRUE(files.MoveAside(folder.File("f"), ".x-", kept, error)) << error;
    // Numbering goes on from the highest suffix found: with 7 taken the next is 8, although 1 to 6
    // are free.
    EXPECT_EQ(kept, folder.File("f.x-8"));
    EXPECT_FALSE(files.Exists(folder.File("f")));
    EXPECT_EQ(files.Remove(folder.File("f"), error), ReadStatus::Missing);
    // A write into a folder that is not there fails and leaves nothing behind.
    EXPECT_FALSE(files.WriteAtomic(folder.File("gone/f"), "x", error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

}  // namespace
}  // namespace gf
