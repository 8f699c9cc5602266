/*
 * Drives saves and loads through the controller, on real files in a temporary folder and on a
 * backend in memory whose steps can be made to fail. Child processes, a file size limit, FIFOs and
 * lock files bring about what an operating system can do to a save. The rules under test are that
 * a failed save leaves the previous file, that an unreadable file is kept aside or left where it
 * is, and that one process at a time may claim a folder. The data path, backend and writer thread
 * are process-wide, so a test that changes them has to put them back.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/GameDataSerializer.h"
#include "core/GameExtras.h"
#include "core/SaveLoadController.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/nrbf.h"
#include "support/FileBytes.h"
#include "support/SaveRecords.h"
#include "support/TempDataFolder.h"

namespace gf {
namespace {

namespace fs = std::filesystem;

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Saves a record with `money` and loads it back from the save file.
void ExpectASaveLoadsBack(int32_t money) {
    GameData d;
    d.money = money;
    SaveLoadController::SaveData(d);
    auto loaded = SaveLoadController::LoadData();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->money, money);
}

// The names in a folder, sorted.
std::vector<std::string> FileNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    // A directory is listed in no fixed order, so the names are sorted to be compared with a
    // literal list.
    std::sort(names.begin(), names.end());
    return names;
}

// Files of this process may grow to `bytes` at most while it lives; writing past it fails
// (instead of raising SIGXFSZ).
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        // Ignored before the limit is lowered, and in the destructor restored after the limit is
        // lifted, so the lowered limit does not meet the signal's default action, which ends the
        // process.
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = before_;
        // Just the soft limit goes down. The hard one stays, as a process without privileges could
        // not raise it again in the destructor. The limit holds for the whole process and not just
        // for the save, so its scope should be short.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, previous_);
    }

  private:
    rlimit before_{};
    void (*previous_)(int) = nullptr;
};

// Runs `body` in a child process and gives its exit code (-1 when it did not exit).
int InChildProcess(const std::function<int()>& body) {
    const pid_t child = ::fork();
    // _exit ends the child without running exit handlers or flushing output buffers copied from
    // the parent, so the test program is not wound up twice. Just the low eight bits of the result
    // get through, so `body` must stay within 0 to 255.
    if (child == 0) ::_exit(body());
    int status = 0;
    // The failed fork is tested first: waitpid would take its -1 to mean any child. A child ended
    // by a signal also gives -1.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

class SaveRoundTripTest : public ::testing::TestWithParam<std::string> {};

TEST_P(SaveRoundTripTest, LoadGivesBackEveryMemberAndItsBookkeeping) {
    TempDataFolder folder;
    const GameData saved = MakeSaveRecord(GetParam());
    ScopedLogCapture log;
    SaveLoadController::SaveData(saved);
    std::shared_ptr<GameData> loaded = SaveLoadController::LoadData();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(CanonicalSaveText(*loaded), CanonicalSaveText(saved));
    EXPECT_EQ(log.Count(LogLevel::Exception), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // Nothing but the save file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(Records, SaveRoundTripTest, ::testing::ValuesIn(SaveRecordNames()));

TEST(SaveLoadControllerTest, RichRecordKeepsCropsThatShareCellsWithTheirKey) {
    TempDataFolder folder;
    SaveLoadController::SaveData(MakeSaveRecord("rich"));
    auto loaded = SaveLoadController::LoadData();
    ASSERT_NE(loaded, nullptr);
    const auto* crop = loaded->ItemObjects->Find(Coord(9, 6));
    ASSERT_NE(crop, nullptr);
    ASSERT_TRUE((*crop)->UsedCells);
    EXPECT_EQ((*(*crop)->UsedCells)[0], Coord(9, 6));
    EXPECT_TRUE((*crop)->ItemType == Type::Named("Ribs"));
    EXPECT_EQ(loaded->ItemObjects->Find(Coord(6, 4)), nullptr);  // removed before the save
}

TEST(SaveLoadControllerTest, PathIsBuiltFromTheDataFolderEachTime) {
    TempDataFolder first;
    EXPECT_EQ(SaveLoadController::SavePath(), first.path() + "/Quendale.tarvo");
    {
        TempDataFolder second;
        SaveLoadController::SaveData(GameData());
        EXPECT_TRUE(fs::exists(second.File("Quendale.tarvo")));
    }
    // Back to the first folder by hand, so the controller does not go on pointing into one whose
    // scope has ended.
    Application::SetPersistentDataPath(first.path());
    EXPECT_FALSE(fs::exists(first.File("Quendale.tarvo")));
}

TEST(SaveLoadControllerTest, MissingFileLoadsAsNothing) {
    TempDataFolder folder;
    ScopedLogCapture log;
    EXPECT_EQ(SaveLoadController::LoadData(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "There is no saved file"));
    EXPECT_EQ(log.Count(LogLevel::Exception), 0);
}

TEST(SaveLoadControllerTest, SavingNothingLogsAndLeavesTheFile) {
    TempDataFolder folder;
    GameData d;
    d.money = 99;
    SaveLoadController::SaveData(d);
    const std::string before = ReadFileBytes(SaveLoadController::SavePath());
    ScopedLogCapture log;
    SaveLoadController::SaveData(static_cast<const GameData*>(nullptr));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "There is no Game Data to save!"));
    EXPECT_EQ(ReadFileBytes(SaveLoadController::SavePath()), before);
}

TEST(SaveLoadControllerTest, FailedSaveLogsAndKeepsThePreviousFile) {
    TempDataFolder folder;
    GameData old;
    old.money = 1234;
    SaveLoadController::SaveData(old);
    const std::string before = ReadFileBytes(SaveLoadController::SavePath());
    // A file size limit below the record makes the write fail as a full disk would, even for
    // root.
    GameData next = MakeSaveRecord("rich");
    next.money = 5678;
    ScopedLogCapture log;
    {
        FileSizeLimit limit(64);
        SaveLoadController::SaveData(next);
    }
    EXPECT_EQ(log.Count(LogLevel::Exception), 1);
    // The new bytes go to a temporary file that takes the old one's place only when complete, so a
    // write that breaks off has not touched the old bytes.
    EXPECT_EQ(ReadFileBytes(SaveLoadController::SavePath()), before);
    // The temporary file went with the failure.
    EXPECT_EQ(FileNames(folder.path()), std::vector<std::string>{"Quendale.tarvo"});
    auto loaded = SaveLoadController::LoadData();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->money, 1234);
}

TEST(SaveLoadControllerTest, SaveIntoAFolderThatIsGoneLogsAndCarriesOn) {
    TempDataFolder folder;
    // Folders cannot be made under /proc, not even by root, so the save cannot create the one it
    // needs.
    Application::SetPersistentDataPath("/proc/grillfield-cannot-exist");
    ScopedLogCapture log;
    SaveLoadController::SaveData(GameData());
    EXPECT_EQ(log.Count(LogLevel::Exception), 1);
    Application::SetPersistentDataPath(folder.path());
}

// A valid stream whose root is a plain string, and one whose root is a Coord.
std::string StreamWithRoot(bool coord) {
    std::string out;
    NrbfWriter w(out);
    // The header names object 1 as the root, so the record that follows has to carry id 1.
    w.Header(1);
    if (coord) {
        w.Library(2, GameDataSerializer::kLibraryName);
        NrbfClass c;
        c.name = "Coord";
        c.libraryId = 2;
        c.memberNames = {"Row", "Column"};
        c.memberTypes = {NrbfMemberType::Of(NrbfPrimitive::Int32),
                         NrbfMemberType::Of(NrbfPrimitive::Int32)};
        w.ClassWithMembersAndTypes(1, c);
        w.Int32(3);
        w.Int32(4);
    } else {
        // The text is the name of the expected class, but the record is still a string, so the
        // loader has to look at the kind of the root.
        w.ObjectString(1, "GameData");
    }
    w.MessageEnd();
    return out;
}

struct BadFileCase {
    const char* name;
    std::string bytes;
};

// Two files are no stream at all, two are a good stream cut short, and two are whole streams with
// the wrong root. In the fourth just the last byte is missing: all the data is there and the file
// is refused all the same.
std::vector<BadFileCase> BadFiles() {
    std::string rich = GameDataSerializer::Serialize(MakeSaveRecord("rich"));
    return {{"empty", ""},
            {"garbage", "this is not a save file at all, just some words"},
            {"truncated", rich.substr(0, rich.size() / 2)},
            {"no message end", rich.substr(0, rich.size() - 1)},
            {"string root", StreamWithRoot(false)},
            {"coord root", StreamWithRoot(true)}};
}

TEST(SaveLoadControllerTest, UnreadableFilesLoadAsNothingAndAreKeptAsideByteForByte) {
    for (const BadFileCase& c : BadFiles()) {
        SCOPED_TRACE(c.name);
        TempDataFolder folder;
        WriteFile(SaveLoadController::SavePath(), c.bytes);
        ScopedLogCapture log;
        EXPECT_EQ(SaveLoadController::LoadData(), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Exception), 1);
        const std::string kept = SaveLoadController::SavePath() + ".unreadable-1";
        EXPECT_TRUE(log.Contains(LogLevel::Info,
                                 "The save file could not be read and was kept as " + kept));
        EXPECT_EQ(ReadFileBytes(kept), c.bytes);
        EXPECT_FALSE(fs::exists(SaveLoadController::SavePath()));
        // The first save of the run writes a new file beside the kept one.
        ExpectASaveLoadsBack(77);
        EXPECT_EQ(ReadFileBytes(kept), c.bytes);
    }
}

TEST(SaveLoadControllerTest, AKeptFileNeverReplacesAnEarlierOne) {
    TempDataFolder folder;
    const std::string save = SaveLoadController::SavePath();
    WriteFile(save + ".unreadable-1", "first");
    WriteFile(save + ".unreadable-3", "third");
    WriteFile(save + ".unreadable-x", "not a number");
    // A kept file gets the highest number in use plus one, not the first gap: with 1 and 3 taken
    // the next is 4, then 5. The suffix x is no number and does not count.
    for (const char* bytes : {"fourth", "fifth"}) {
        WriteFile(save, bytes);
        ScopedLogCapture log;
        EXPECT_EQ(SaveLoadController::LoadData(), nullptr);
    }
    EXPECT_EQ(ReadFileBytes(save + ".unreadable-1"), "first");
    EXPECT_EQ(ReadFileBytes(save + ".unreadable-3"), "third");
    EXPECT_EQ(ReadFileBytes(save + ".unreadable-4"), "fourth");
    EXPECT_EQ(ReadFileBytes(save + ".unreadable-5"), "fifth");
    EXPECT_EQ(ReadFileBytes(save + ".unreadable-x"), "not a number");
}

TEST(SaveLoadControllerTest, AnUnreadableFileThatCannotBeKeptAsideIsNeverWrittenOver) {
    TempDataFolder folder;
    const std::string save = SaveLoadController::SavePath();
    // Every name to keep it under is taken.
    WriteFile(save + ".unreadable-2147483647", "the last one");
    WriteFile(save, "a farm the game cannot read");
    ScopedLogCapture log;
    EXPECT_EQ(SaveLoadController::LoadData(), nullptr);
    // One for the load that failed and one for the file that could not be moved. The number in use
    // is the largest a 32-bit int holds, so there is no next one to give.
    ASSERT_EQ(log.Count(LogLevel::Exception), 2);
    EXPECT_NE(log.entries().back().message.find("will not save over it during this run"),
              std::string::npos);
    log.Clear();
    GameData d;
    d.money = 5;
    SaveLoadController::SaveData(d);
    SaveLoadController::SaveData(d);
    EXPECT_TRUE(log.entries().empty());  // said once, at the load
    EXPECT_EQ(ReadFileBytes(save), "a farm the game cannot read");
    EXPECT_EQ(ReadFileBytes(save + ".unreadable-2147483647"), "the last one");
    EXPECT_EQ(FileNames(folder.path()).size(), 2u);
}

TEST(SaveLoadControllerTest, AFileTheGameMayNotReadIsKeptAside) {
    // As root every file can be read: the load runs as nobody.
    TempDataFolder folder;
    const std::string save = SaveLoadController::SavePath();
    const std::string bytes = GameDataSerializer::Serialize(MakeSaveRecord("rich"));
    WriteFile(save, bytes);
    // Without permissions the file cannot be opened, but moving it asks for write access to the
    // folder and not to the file. With the folder open to all, the load must fail and the move
    // still succeed.
    fs::permissions(save, fs::perms::none);
    fs::permissions(folder.path(), fs::perms::all);
    // The log capture is made in the child, as the child's log lines do not reach the parent. The
    // codes 10, 11 and 12 tell which step went wrong.
    const int status = InChildProcess([] {
        // The group is given up first; once the user is no longer root, setgid would be refused.
        // When the tests do not run as root this step is skipped, since the file's permissions
        // bind its owner too.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 10;
        ScopedLogCapture log;
        if (SaveLoadController::LoadData() != nullptr) return 11;
        if (!log.Contains(LogLevel::Info, "The save file could not be read and was kept as " +
                                              SaveLoadController::SavePath() + ".unreadable-1"))
            return 12;
        return 0;
    });
    EXPECT_EQ(status, 0);
    fs::permissions(save + ".unreadable-1", fs::perms::owner_read);
    EXPECT_EQ(ReadFileBytes(save + ".unreadable-1"), bytes);
    EXPECT_FALSE(fs::exists(save));
}

// Kinds of file that are no save and that a plain open or read would wait on, or fail on.
struct SpecialFileCase {
    const char* name;
    std::function<void(const std::string&)> make;
};

TEST(SaveLoadControllerTest, ASpecialFileInTheSavesPlaceIsRefusedAtOnceAndKeptAside) {
    // Opening a FIFO for reading waits for a writer, a folder cannot be read as bytes, and
    // /dev/zero never comes to an end.
    const SpecialFileCase cases[] = {
        {"fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"folder", [](const std::string& p) { fs::create_directories(p + "/inside"); }},
        {"device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
    };
    for (const SpecialFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataFolder folder;
        const std::string save = SaveLoadController::SavePath();
        c.make(save);
        ScopedLogCapture log;
        // The load runs on its own thread, so one that hangs is reported after ten seconds. The
        // thread has to end in any case, because `load.get()` and the future's destructor both
        // wait for it.
        auto load = std::async(std::launch::async, [] { return SaveLoadController::LoadData(); });
        if (load.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "the load waits on the file";
            // A writer lets a waiting open of a FIFO go on.
            int fd = ::open(save.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
        EXPECT_EQ(load.get(), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Exception), 1);
        // symlink_status looks at the link and not at its target: what has to be moved aside is
        // the link itself.
        EXPECT_TRUE(fs::exists(fs::symlink_status(save + ".unreadable-1")));
        ExpectASaveLoadsBack(42);
    }
}

TEST(SaveLoadControllerTest, ClaimingTheFolderRemovesOnlyTheTemporaryFilesOfKilledSaves) {
    TempDataFolder folder;
    const std::string save = SaveLoadController::SavePath();
    SaveLoadController::SaveData(MakeSaveRecord("rich"));
    // Temporary files come here as .tmp alone and as .tmp with two numbers. The look-alikes below,
    // .tmpfile and a folder called .tmp-folder, have to survive the claim.
    for (const char* stale : {".tmp", ".tmp-4242-1", ".tmp-17-300"}) WriteFile(save + stale, "cut");
    WriteFile(save + ".unreadable-1", "kept");
    WriteFile(save + ".tmpfile", "someone else's");
    fs::create_directory(save + ".tmp-folder");
    WriteFile(folder.File("analytics.json"), "{}");
    EXPECT_EQ(SaveLoadController::ClaimDataFolder(), std::nullopt);
    EXPECT_EQ(FileNames(folder.path()),
              (std::vector<std::string>{"Quendale.tarvo", "Quendale.tarvo.tmp-folder",
                                        "Quendale.tarvo.tmpfile", "Quendale.tarvo.unreadable-1",
                                        "analytics.json", "grillfield.lock"}));
    EXPECT_NE(SaveLoadController::LoadData(), nullptr);
}

// Another game: a child process that claims the data folder and holds it until it is ended,
// played by `user` when given (this process must be root to give one).
class OtherGame {
  public:
    // The two pipes keep the processes in step. The child claims the folder, sends one byte with
    // the result and then waits for a byte from the parent, holding the folder by staying alive.
    // The parent waits for the child's byte, so the claim is decided before a test goes on.
    explicit OtherGame(std::optional<uid_t> user = std::nullopt) {
        if (::pipe(ready_) != 0 || ::pipe(done_) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            if (user && (::setgid(*user) != 0 || ::setuid(*user) != 0)) ::_exit(1);
            char byte = SaveLoadController::ClaimDataFolder() ? 'n' : 'y';
            (void)!::write(ready_[1], &byte, 1);
            (void)!::read(done_[0], &byte, 1);
            ::_exit(0);
        }
        char byte = 0;
        claimed_ = pid_ > 0 && ::read(ready_[0], &byte, 1) == 1 && byte == 'y';
    }
    ~OtherGame() { End(); }
    bool claimed() const { return claimed_; }
    // Lets the child go and waits until it has exited, so the folder is free when this returns.
    // Setting pid_ to -1 makes a second call do nothing, as when the destructor runs after a test
    // has called End itself.
    void End() {
        if (pid_ <= 0) return;
        char byte = 0;
        (void)!::write(done_[1], &byte, 1);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        for (int fd : {ready_[0], ready_[1], done_[0], done_[1]}) ::close(fd);
    }

  private:
    int ready_[2] = {-1, -1}, done_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool claimed_ = false;
};

TEST(SaveLoadControllerTest, AFolderHeldByAnotherGameIsRefusedAndLeftAlone) {
    TempDataFolder folder;
    const std::string save = SaveLoadController::SavePath();
    OtherGame other;
    ASSERT_TRUE(other.claimed());
    // Written after the other game's claim, which would have cleared it away. A refused claim must
    // not clean up, since this could be a save under way.
    WriteFile(save + ".tmp-99-1", "the other game's save in progress");
    EXPECT_EQ(SaveLoadController::ClaimDataFolder(),
              folder.path() + " is already in use by another Grillfield");
    EXPECT_EQ(ReadFileBytes(save + ".tmp-99-1"), "the other game's save in progress");
    other.End();
    // Once it has ended, the folder is free again.
    EXPECT_EQ(SaveLoadController::ClaimDataFolder(), std::nullopt);
    // The same file is now a leftover, and the claim that succeeds removes it.
    EXPECT_FALSE(fs::exists(save + ".tmp-99-1"));
}

TEST(SaveLoadControllerTest, TwoSaversAtOnceNeverLeaveAFileThatDoesNotLoad) {
    TempDataFolder folder;
    const std::string save = SaveLoadController::SavePath();
    SaveLoadController::SaveData(MakeSaveRecord("rich"));
    pid_t savers[2];
    for (int i = 0; i < 2; ++i) {
        // Neither child claims the folder, so nothing keeps the savers apart but the way a save
        // puts its file in place.
        savers[i] = ::fork();
        ASSERT_GE(savers[i], 0);
        if (savers[i] == 0) {
            GameData d = MakeSaveRecord("rich");
            d.money = i;
            // Names of 20000 and 50000 characters make the two files differ in length, so a mix of
            // both would be unlikely to load.
            d.playerName = std::string(static_cast<size_t>(20000 + 30000 * i), 'a');
            ScopedLogCapture log;
            for (int n = 0; n < 150; ++n) SaveLoadController::SaveData(d);
            ::_exit(log.Count(LogLevel::Exception) == 0 ? 0 : 1);
        }
    }
    int failures = 0, reads = 0;
    int status[2] = {0, 0};
    bool ended[2] = {false, false};
    while (!(ended[0] && ended[1])) {
        // With WNOHANG waitpid returns 0 while the child runs, so the loop goes on reading in the
        // meantime. A child that has been waited for must not be asked about again, hence the test
        // of `ended`.
        for (int i = 0; i < 2; ++i)
            if (!ended[i]) ended[i] = ::waitpid(savers[i], &status[i], WNOHANG) == savers[i];
        std::string bytes, error;
        if (SaveLoadController::ReadSaveFile(save, bytes, error)) {
            ++reads;
            if (!GameDataSerializer::Deserialize(bytes, error)) ++failures;
        }
    }
    EXPECT_EQ(failures, 0) << "of " << reads << " reads";
    // Neither saver's save failed.
    for (int s : status) EXPECT_TRUE(WIFEXITED(s) && WEXITSTATUS(s) == 0);
    auto loaded = SaveLoadController::LoadData();
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->money == 0 || loaded->money == 1);
    EXPECT_EQ(FileNames(folder.path()), std::vector<std::string>{"Quendale.tarvo"});
}

TEST(SaveLoadControllerTest, ReadingASaveFileNamesWhatIsWrong) {
    TempDataFolder folder;
    const std::string fifo = folder.File("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // The old content shows that a failed read empties `bytes`.
    std::string bytes = "left over", error;
    EXPECT_FALSE(SaveLoadController::ReadSaveFile(fifo, bytes, error));
    EXPECT_EQ(error, fifo + " is not a regular file");
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(SaveLoadController::ReadSaveFile(folder.File("missing"), bytes, error));
    EXPECT_NE(error.find("cannot open " + folder.File("missing")), std::string::npos);
    WriteFile(folder.File("save"), "bytes");
    EXPECT_TRUE(SaveLoadController::ReadSaveFile(folder.File("save"), bytes, error));
    EXPECT_EQ(bytes, "bytes");
}

TEST(SaveLoadControllerTest, RemoveTwiceSaysThereIsNothingTheSecondTime) {
    TempDataFolder folder;
    SaveLoadController::SaveData(GameData());
    ScopedLogCapture log;
    SaveLoadController::RemoveGameData();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Save Data Deleted."));
    EXPECT_FALSE(fs::exists(SaveLoadController::SavePath()));
    log.Clear();
    SaveLoadController::RemoveGameData();
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "there is no gamedata."));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 0);
}

// With the files in memory, every step of a save can fail as a disk would make it.
TEST(SaveLoadControllerTest, ASaveThatFailsAtAnyStepLogsOnceAndKeepsThePreviousSave) {
    using Step = NullFilesBackend::Step;
    const struct {
        Step step;
        const char* error;
        const char* says;
    } cases[] = {
        {Step::Create, "Read-only file system", "cannot create"},
        {Step::Write, "No space left on device", "cannot write"},
        {Step::Flush, "Input/output error", "cannot flush"},
        {Step::Rename, "Permission denied", "cannot replace"},
    };
    // Each case lets one step of a save fail. The message has to name both the step and the
    // system's reason, and the old bytes have to be untouched even when the rename, which would
    // put the new file in place, is the step that fails.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        ScopedNullFiles files;
        GameData old;
        old.money = 1234;
        SaveLoadController::SaveData(old);
        const std::string before = files->files().at(SaveLoadController::SavePath());
        files->Fail(c.step, c.error);
        GameData next;
        next.money = 5678;
        ScopedLogCapture log;
        SaveLoadController::SaveData(next);
        ASSERT_EQ(log.Count(LogLevel::Exception), 1);
        EXPECT_NE(log.entries()[0].message.find(std::string("Cannot save the game: ") + c.says),
                  std::string::npos)
            << log.entries()[0].message;
        EXPECT_NE(log.entries()[0].message.find(c.error), std::string::npos);
        EXPECT_EQ(files->files().at(SaveLoadController::SavePath()), before);
        files->Heal(c.step);
        auto loaded = SaveLoadController::LoadData();
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->money, 1234);
    }
}

// Files in memory written on the writer thread, which waits at each write until the test opens
// the gate; one path can be made to fail.
class GatedMemoryFiles : public NullFilesBackend {
  public:
    bool WriteAtomic(const std::string& path, std::string_view bytes, std::string& error) override {
        // Held through the whole write, so writes come one at a time. The wait lets go of the lock
        // while the gate is shut, and its condition is tested first, so a gate opened before the
        // write began is not missed.
        std::unique_lock<std::mutex> lock(mutex_);
        opened_.wait(lock, [&] { return open_; });
        if (path == failing_) {
            error = "cannot write " + path + ": No space left on device";
            return false;
        }
        return NullFilesBackend::WriteAtomic(path, bytes, error);
    }
    // Declares that writes may come from the writer thread. The map behind files() is read without
    // this class's lock, so tests look at it after FinishSaving.
    bool ThreadSafeWrites() const override { return true; }
    // The gate stays open for good. It has to be opened before FinishSaving, which would otherwise
    // wait for a writer that is itself waiting here.
    void Open() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }
    // Sets the path without the lock, so it is to be called while no write is under way.
    void FailWritesOf(std::string path) { failing_ = std::move(path); }

  private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
    std::string failing_;
};

TEST(SaveLoadControllerTest, OnTheWriterThreadASaveWritesTheRecordAndExtrasAsTheyWereWhenSaved) {
    auto files = std::make_shared<GatedMemoryFiles>();
    auto previous = Files::SetBackend(files);
    Files::SetWriterThread(true);
    ASSERT_TRUE(Files::WriterThread());
    GameData d = MakeSaveRecord("rich");
    GameExtras extras;
    extras.streak = 3;
    extras.KeepCropBonus(1, {2, 3}, 1.5f);
    const std::string record = GameDataSerializer::Serialize(d);
    const std::string kept = extras.Serialize();
    // The gate is shut, so nothing can have been written when Save returns. It must have taken
    // both states by then.
    SaveLoadController::Save(d, extras);
    // The game plays on before the writer has begun.
    d.money += 1000;
    // The cells and crops are held by pointer, so a copy of the record that shared them would be
    // emptied here too.
    d.MapCells->Clear();
    d.ItemObjects->Clear();
    extras.streak = 4;
    extras.cropBonuses.clear();
    files->Open();
    SaveLoadController::FinishSaving();
    EXPECT_EQ(files->files().at(SaveLoadController::SavePath()), record);
    EXPECT_EQ(files->files().at(SaveLoadController::ExtrasPath()), kept);
    Files::SetWriterThread(false);
    Files::SetBackend(previous);
}

TEST(SaveLoadControllerTest, TheExtrasAreNotWrittenWhenTheirRecordWasNot) {
    for (bool thread : {false, true}) {
        SCOPED_TRACE(thread ? "on the writer thread" : "in the frame");
        auto files = std::make_shared<GatedMemoryFiles>();
        auto previous = Files::SetBackend(files);
        // Opened at the start because without the writer thread the save waits at the gate on this
        // very thread, and no one else would open it.
        files->Open();
        Files::SetWriterThread(thread);
        GameExtras extras;
        extras.streak = 1;
        SaveLoadController::Save(GameData(), extras);
        SaveLoadController::FinishSaving();
        const std::string before = files->files().at(SaveLoadController::ExtrasPath());
        // Writes of the extras would still succeed, so if their file stays the same it is because
        // the record's failure held them back.
        files->FailWritesOf(SaveLoadController::SavePath());
        extras.streak = 2;
        ScopedLogCapture log;
        SaveLoadController::Save(GameData(), extras);
        SaveLoadController::FinishSaving();
        EXPECT_EQ(files->files().at(SaveLoadController::ExtrasPath()), before);
        EXPECT_TRUE(log.Contains(LogLevel::Exception, "Cannot save the game: cannot write " +
                                                          SaveLoadController::SavePath() +
                                                          ": No space left on device"));
        EXPECT_TRUE(log.Contains(LogLevel::Exception,
                                 "Cannot save the game's extras: not written, as " +
                                     SaveLoadController::SavePath() + " was not written"));
        Files::SetWriterThread(false);
        Files::SetBackend(previous);
    }
}

TEST(SaveLoadControllerTest, AnUnreadableSaveThatCannotBeMovedIsNeverWrittenOver) {
    ScopedNullFiles files;
    const std::string save = SaveLoadController::SavePath();
    files->Put(save, "not a save");
    files->Fail(NullFilesBackend::Step::Move, "Operation not permitted");
    ScopedLogCapture log;
    EXPECT_EQ(SaveLoadController::LoadData(), nullptr);
    SaveLoadController::SaveData(GameData());
    EXPECT_EQ(files->files().at(save), "not a save");
    EXPECT_EQ(files->writes(), 0);
}

TEST(SaveLoadControllerTest, AFolderThatCannotBeLockedAtAllRefusesTheStart) {
    ScopedNullFiles files;
    const std::string folder = Application::PersistentDataPath();
    // The lock error names the folder as well, so the folder appears twice in the expected
    // message. A lock that cannot be taken at all and one that another game holds give different
    // messages.
    files->Fail(NullFilesBackend::Step::Lock, "cannot open " + folder + ": Permission denied");
    const auto refused = SaveLoadController::ClaimDataFolder();
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(*refused, "cannot lock the data folder " + folder + " (cannot open " + folder +
                            ": Permission denied)");
    files->Heal(NullFilesBackend::Step::Lock);
    files->HoldElsewhere(folder);
    EXPECT_EQ(SaveLoadController::ClaimDataFolder(),
              folder + " is already in use by another Grillfield");
}

// The first game holds the folder; `meanwhile` changes the folder under it, and this process, the
// second game, must be refused.
TEST(SaveLoadControllerTest, ASecondGameIsRefusedWhateverBecameOfTheLockFile) {
    // `before` runs ahead of the first game's claim, `meanwhile` after it. A file lock belongs to
    // the opened file and not to its name, so once the file is removed a new one of that name
    // could be locked again; the claim therefore cannot rest on this file alone.
    const struct {
        const char* name;
        std::function<void(const std::string&lock)> before, meanwhile;
        bool firstIsNobody = false;
    } cases[] = {
        {"the lock file as it is", {}, {}, false},
        // The lock file is root's and may not be written by the first game's user: it holds
        // the folder all the same.
        {"the lock file another user's",
         [](const std::string& lock) {
             WriteFile(lock, "");
             fs::permissions(lock, fs::perms::owner_read | fs::perms::owner_write |
                                       fs::perms::group_read | fs::perms::others_read);
         },
         {},
         true},
        {"a folder in the lock file's place",
         [](const std::string& lock) { fs::create_directory(lock); },
         {},
         false},
        {"the lock file removed while the first game runs",
         {},
         [](const std::string& lock) { fs::remove(lock); },
         false},
        {"the lock file replaced by a folder while the first game runs",
         {},
         [](const std::string& lock) {
             fs::remove(lock);
             fs::create_directory(lock);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.firstIsNobody && ::geteuid() != 0) continue;  // only root can play another user
        TempDataFolder folder;
        const std::string lock = folder.File(SaveLoadController::kLockFileName);
        if (c.before) c.before(lock);
        // Declared after `folder` and so destroyed first: the child has ended before the folder
        // goes.
        OtherGame first(c.firstIsNobody ? std::optional<uid_t>(65534) : std::nullopt);
        EXPECT_TRUE(first.claimed());
        if (c.meanwhile) c.meanwhile(lock);
        EXPECT_EQ(SaveLoadController::ClaimDataFolder(),
                  folder.path() + " is already in use by another Grillfield");
    }
}

}  // namespace
}  // namespace gf
