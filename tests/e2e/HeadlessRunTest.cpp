// The headless runner as scripts and CI use it: exit codes and the one line of a refusal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/Run.h"

namespace {

using e2e::RunProgram;
using e2e::TempFolder;

const std::string kGame = GRILLFIELD_BINARY;

// Reads the file afresh on each call, so a test may damage its copy without touching another's.
// The path is joined at compile time, which needs GRILLFIELD_SOURCE_DIR to be a string literal.
std::string ShippedContent() {
    return e2e::ReadFile(GRILLFIELD_SOURCE_DIR "/content/game.json");
}

// The run starts in a new temporary folder, so no save from an earlier run takes part.
TEST(HeadlessRunTest, RunsSixHundredFramesAndExitsCleanly) {
    TempFolder data;
    auto r = RunProgram({kGame, "--headless", "--frames", "600", "--data-dir", data.path()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST(HeadlessRunTest, BadContentStopsWithOneLineNamingTheField) {
    TempFolder data;
    auto doc = nlohmann::json::parse(ShippedContent());
    // Index 2 is the third crop, and the expected message repeats that zero-based index as
    // crops[2].
    doc["crops"][2]["size"]["rows"] = 0;
    data.Write("game.json", doc.dump());
    auto r = RunProgram({kGame, "--headless", "--frames", "1", "--data-dir", data.path(),
                         "--content", data.File("game.json")});
    EXPECT_EQ(r.exitCode, 2);
    // The whole of stderr is compared, so an extra warning or a second line fails the test as
    // surely as a wrong field name.
    EXPECT_EQ(r.err, "grillfield: " + data.File("game.json") +
                         ": crops[2].size.rows: must be at least 1, got 0\n");
}

// Content is read like a save: a FIFO, a device or a folder is refused at once (the FIFO has no
// writer and would keep the game waiting), and text no document can hold is one line too.
TEST(HeadlessRunTest, ContentThatIsNoFileOrNoDocumentStopsWithOneLine) {
    TempFolder data;
    const std::string fifo = data.File("fifo.json");
    // Opening a FIFO for reading normally blocks until a writer comes, so the game has to look at
    // the kind of file before it reads.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string huge = ShippedContent();
    // The 12 characters replaced are exactly the text searched for. The edit is made on the text
    // because 1e400 is beyond a double, whose largest value is about 1.8e308. The first match must
    // lie in the first crop, as the message names crops[0]; with no match, replace throws
    // std::out_of_range.
    huge.replace(huge.find("\"earning\": 9"), 12, "\"earning\": 1e400");
    data.Write("huge.json", huge);
    std::string deep = ShippedContent();
    // The last closing brace ends the root object, so the text goes in as one more member, "x",
    // holding 20000 arrays one inside another. Brackets are balanced, which leaves depth as the
    // only fault.
    deep.insert(deep.rfind('}'), ", \"x\": " + std::string(20000, '[') + std::string(20000, ']'));
    data.Write("deep.json", deep);
    const std::pair<std::string, std::string> cases[] = {
        {fifo, fifo + ": is not a regular file"},
        {"/dev/null", "/dev/null: is not a regular file"},
        {data.path(), data.path() + ": is not a regular file"},
        {data.File("huge.json"),
         data.File("huge.json") + ": crops[0].earning: the number 1e400 is out of range"},
    };
    for (const auto& [content, line] : cases) {
        auto r = RunProgram({kGame, "--headless", "--frames", "1", "--data-dir", data.path(),
                             "--content", content});
        EXPECT_EQ(r.exitCode, 2) << content;
        EXPECT_EQ(r.err, "grillfield: " + line + "\n");
    }
    // Kept out of the table because only part of this message is fixed; the newline count still
    // holds it to one line.
    auto r = RunProgram({kGame, "--headless", "--frames", "1", "--data-dir", data.path(),
                         "--content", data.File("deep.json")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("nested more than 64 levels deep"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

// A fault in a component's settings is refused like any other, before the game starts, even
// one that only a crop's planting would read.
TEST(HeadlessRunTest, BadSettingsStopWithOneLineNamingThePath) {
    // The pointer says where in the document to write, the value is JSON text to put there, and
    // the fault is what must follow the file's path in the message.
    struct Case {
        const char* pointer;
        const char* value;
        const char* fault;
    };
    const Case cases[] = {
        {"/settings/TimeController/timeScale", "\"fast\"",
         "settings.TimeController.timeScale: must be a number, got a string"},
        {"/settings/MapCell/lockedColor", "[1, 1]",
         "settings.MapCell.lockedColor: must be [r, g, b] or [r, g, b, a], got 2 values"},
        {"/settings/ItemObject/dropHeight", "[]",
         "settings.ItemObject.dropHeight: must be a number, got an array"},
        {"/settings/TimeController/timeScale", "1e30",
         "settings.TimeController.timeScale: must be at most 10, got 1e+30"},
    };
    for (const Case& c : cases) {
        TempFolder data;
        // Parsed again for each case, so the fault of one case is not still there in the next.
        auto doc = nlohmann::json::parse(ShippedContent());
        // The value is parsed, not stored as a string: "\"fast\"" becomes a JSON string, while
        // "1e30" becomes a number of the right type that fails only on its range. The pointer must
        // match the content's layout, since writing through it creates a missing member instead of
        // failing.
        doc[nlohmann::json::json_pointer(c.pointer)] = nlohmann::json::parse(c.value);
        data.Write("game.json", doc.dump());
        auto r = RunProgram({kGame, "--headless", "--frames", "1", "--data-dir", data.path(),
                             "--content", data.File("game.json")});
        EXPECT_EQ(r.exitCode, 2) << c.pointer;
        EXPECT_EQ(r.err, "grillfield: " + data.File("game.json") + ": " + c.fault + "\n");
    }
}

TEST(HeadlessRunTest, ADirectoryIsNoScript) {
    TempFolder data;
    // One folder serves as both data folder and script; it is valid as the first, so the refusal
    // can only come from the second.
    auto r = RunProgram({kGame, "--headless", "--data-dir", data.path(), "--script", data.path()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "grillfield: " + data.path() + ": is not a regular file\n");
}

TEST(HeadlessRunTest, BadScriptLineStopsWithItsLineNumber) {
    TempFolder data;
    // The first line is a valid command, so the number 2 in the message shows that lines are
    // counted from one.
    data.Write("play.txt", "wait 1\nplant-everything\n");
    auto r = RunProgram(
        {kGame, "--headless", "--data-dir", data.path(), "--script", data.File("play.txt")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(data.File("play.txt") + ":2:"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST(HeadlessRunTest, AFolderThatCannotBeLockedIsRefusedWithOneLine) {
    // A file where the data folder should be: nothing can hold it, so nothing may save in it.
    TempFolder data;
    data.Write("not-a-folder", "");
    const std::string folder = data.File("not-a-folder");
    auto r = RunProgram({kGame, "--headless", "--frames", "3", "--data-dir", folder});
    EXPECT_EQ(r.exitCode, 2);
    // "Not a directory" is the system's text for ENOTDIR, passed on inside the game's own line.
    EXPECT_EQ(r.err, "grillfield: cannot lock the data folder " + folder + " (cannot open " +
                         folder + ": Not a directory)\n");
}

TEST(HeadlessRunTest, AFolderInUseIsRefusedWithOneLineAndLeftAsItIs) {
    TempFolder data;
    // This run leaves behind the save to compare with and the lock file, which the open below does
    // not create.
    ASSERT_EQ(
        RunProgram({kGame, "--headless", "--frames", "3", "--data-dir", data.path()}).exitCode, 0);
    const std::string save = e2e::ReadFile(data.File("Quendale.tarvo"));
    ASSERT_FALSE(save.empty());
    // Written after the first run, because a run that gets the folder clears such leftovers at its
    // start or later.
    data.Write("Quendale.tarvo.tmp-1-1", "a save in progress");
    {
        // Another game holds the folder's lock.
        const int fd = ::open(data.File("grillfield.lock").c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        // A flock belongs to the open file, so the game's own open of the same path conflicts with
        // it. O_CLOEXEC keeps the descriptor out of the started game, and closing it here then
        // frees the lock.
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        auto r = RunProgram({kGame, "--headless", "--frames", "3", "--data-dir", data.path()});
        ::close(fd);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.err,
                  "grillfield: " + data.path() + " is already in use by another Grillfield\n");
        EXPECT_EQ(e2e::ReadFile(data.File("Quendale.tarvo")), save);
        // The unfinished save may belong to the game holding the lock, so a refused run must leave
        // it alone.
        EXPECT_EQ(e2e::ReadFile(data.File("Quendale.tarvo.tmp-1-1")), "a save in progress");
    }
    // Free again, the folder is played in, and what a killed save left is gone.
    auto r = RunProgram({kGame, "--headless", "--frames", "3", "--data-dir", data.path()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // An empty read stands for a file that is gone; the leftover had text in it until this run.
    EXPECT_TRUE(e2e::ReadFile(data.File("Quendale.tarvo.tmp-1-1")).empty());
}

TEST(HeadlessRunTest, UnknownOptionIsRefused) {
    auto r = RunProgram({kGame, "--headless", "--turbo"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("unknown option --turbo"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // Help is a success, so its text is looked for on stdout, while refusals go to stderr.
    auto help = RunProgram({kGame, "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos) << help.out;
}

}  // namespace
