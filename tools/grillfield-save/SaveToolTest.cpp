/*
 * Runs the save tool in-process and checks its exit code, its output and its error text. Inputs
 * are real files in a temporary folder: serialized records, JSON with one thing changed, and
 * damaged saves. Output failures are produced with a replaced files backend and with /dev/full,
 * and one test forks a child to load a save it has no right to read. Several tests hold the tool
 * against the game's own serializer and loader, so a change in either can show up here.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <sstream>

#include "SaveTool.h"
#include "core/GameDataSerializer.h"
#include "core/SaveLoadController.h"
#include "platform/files.h"
#include "support/HostileSaves.h"
#include "support/SaveRecords.h"
#include "support/TempDataFolder.h"

namespace gf {
namespace {

namespace fs = std::filesystem;

struct Result {
    int code;
    std::string out, err;
};

// Output and errors go to separate streams, so a test can tell that a failure printed nothing as a
// result.
Result RunTool(std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = SaveTool::Run(args, out, err);
    return {code, out.str(), err.str()};
}

void WriteFile(const std::string& path, const std::string& bytes) {
    // The stream is a temporary and closes at the end of the statement, so the bytes are in the
    // file before the tool opens it.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Counts newline characters, so a message without its final newline counts as 0 and fails the
// one-line checks.
int Lines(const std::string& s) {
    return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

TEST(SaveToolTest, DumpsAFreshRecordAsOneObjectInMemberOrder) {
    TempDataFolder folder;
    const std::string file = folder.File("fresh.tarvo");
    WriteFile(file, GameDataSerializer::Serialize(GameData()));
    Result r = RunTool({"dump", file});
    EXPECT_EQ(r.code, 0);
    // The whole text is compared, which fixes the member order and the values of a new record,
    // such as money 15, and shows empty containers as {} or [], not null. A member added to the
    // record has to be added here.
    EXPECT_EQ(r.out,
              "{\"highScore\":0,\"numberOfSessions\":0,\"money\":15,\"playerName\":\"Player 1\","
              "\"adsDisabled\":false,\"version\":null,\"level\":0,\"stage\":0,\"audioMuted\":false,"
              "\"hapticMuted\":false,\"AttemptCount\":1,\"UpgradeData\":{},\"MapCells\":[],"
              "\"ItemObjects\":[],\"HasBonusTutorialShown\":false,\"UnlockedItems\":[],"
              "\"levelStartEventLevels\":[],\"levelEndEventLevels\":[],\"levelFailEventLevels\":[]}"
              "\n");
}

TEST(SaveToolTest, DumpsCellsAndCropsInStreamOrderByName) {
    TempDataFolder folder;
    GameData d;
    // The cell in row 2 is added before the one in row 0, so sorted output would fail the
    // comparison below.
    d.MapCells->Add(Coord(2, 3), std::make_shared<MapCellData>(CellType::Locked));
    d.MapCells->Add(Coord(0, 1), std::make_shared<MapCellData>(CellType::Filled));
    auto cells = std::make_shared<NetList<Coord>>();
    cells->Add(Coord(0, 1));
    cells->Add(Coord(0, 2));
    // 2.5 and 0.5 are exact in binary, so their printed form is short and can be compared as text.
    d.ItemObjects->Add(
        Coord(0, 1), std::make_shared<ItemObjectData>(cells, Type::Named("TBone"), 2.5f, 40, 0.5f));
    const std::string file = folder.File("x.tarvo");
    WriteFile(file, GameDataSerializer::Serialize(d));
    Result r = RunTool({"dump", file});
    ASSERT_EQ(r.code, 0) << r.err;
    // Parsed as ordered_json so that dump() repeats the order in the tool's output; the plain type
    // would sort the names and hide a wrong order.
    auto j = nlohmann::ordered_json::parse(r.out);
    EXPECT_EQ(j["MapCells"].dump(),
              "[{\"Row\":2,\"Column\":3,\"CellType\":\"Locked\"},"
              "{\"Row\":0,\"Column\":1,\"CellType\":\"Filled\"}]");
    EXPECT_EQ(j["ItemObjects"].dump(),
              "[{\"Row\":0,\"Column\":1,\"UsedCells\":[{\"Row\":0,\"Column\":1},{\"Row\":0,"
              "\"Column\":2}],\"ItemType\":\"TBone\",\"GrowingTime\":2.5,\"Earning\":40,"
              "\"TimeElapsed\":0.5}]");
}

// The parameter is the name of the record that MakeSaveRecord builds.
class SaveToolRoundTripTest : public ::testing::TestWithParam<std::string> {};

TEST_P(SaveToolRoundTripTest, WriteOfADumpDumpsTheSame) {
    TempDataFolder folder;
    const std::string save = folder.File("a.tarvo"), json = folder.File("a.json"),
                      again = folder.File("b.tarvo");
    WriteFile(save, GameDataSerializer::Serialize(MakeSaveRecord(GetParam())));
    Result first = RunTool({"dump", save});
    ASSERT_EQ(first.code, 0) << first.err;
    WriteFile(json, first.out);
    Result write = RunTool({"write", json, again});
    ASSERT_EQ(write.code, 0) << write.err;
    Result second = RunTool({"dump", again});
    // The two dumps are compared and not the save files, so what must survive the trip is each
    // value the JSON shows.
    EXPECT_EQ(second.out, first.out);
}

// The large record goes through the same code as the rich one, at many times the cost.
INSTANTIATE_TEST_SUITE_P(Records, SaveToolRoundTripTest,
                         ::testing::Values("fresh", "rich", "nulls"));

struct BadInput {
    const char* name;
    std::string json;  // for write; empty: dump a file holding `bytes`
    std::string bytes;
};

TEST(SaveToolTest, BadInputGetsOneLineAndCodeTwoAndWritesNothing) {
    // Each JSON case but the first two starts from this valid record and changes one member, so
    // the refusal comes from that change.
    nlohmann::ordered_json fresh = SaveTool::ToJson(GameData());
    // Replaces a member that exists, such as money, and appends one that does not, such as gold.
    auto with = [&](const char* member, nlohmann::ordered_json value) {
        auto j = fresh;
        j[member] = std::move(value);
        return j.dump();
    };
    auto without = [&](const char* member) {
        auto j = fresh;
        j.erase(member);
        return j.dump();
    };
    // 4294967296 is 2 to the power 32 and would be cut down to 0 without the range check.
    // "Process" is a string as the member needs, but no crop kind. The repeated cell is correct in
    // each entry and wrong only as a pair.
    const std::vector<BadInput> cases = {
        {"garbage save", "", "certainly not a save"},
        {"truncated save", "", GameDataSerializer::Serialize(GameData()).substr(0, 200)},
        {"bad JSON", "{\"money\": ", ""},
        {"not an object", "[1,2,3]", ""},
        {"missing member", without("money"), ""},
        {"unknown member", with("gold", 3), ""},
        {"money too large", with("money", 4294967296LL), ""},
        {"money a string", with("money", "lots"), ""},
        {"unknown cell type",
         with("MapCells",
              nlohmann::ordered_json::parse(R"([{"Row":0,"Column":0,"CellType":"Lava"}])")),
         ""},
        {"unknown crop kind",
         with("ItemObjects", nlohmann::ordered_json::parse(
                                 R"([{"Row":0,"Column":0,"UsedCells":[],"ItemType":"Process",
                                      "GrowingTime":1,"Earning":1,"TimeElapsed":0}])")),
         ""},
        {"a cell twice",
         with("MapCells", nlohmann::ordered_json::parse(
                              R"([{"Row":0,"Column":0,"CellType":"Empty"},
                                  {"Row":0,"Column":0,"CellType":"Filled"}])")),
         ""},
    };
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that out.tarvo cannot be there from an earlier one.
        TempDataFolder folder;
        Result r;
        if (c.json.empty()) {
            WriteFile(folder.File("in.tarvo"), c.bytes);
            r = RunTool({"dump", folder.File("in.tarvo")});
            EXPECT_EQ(r.out, "");
        } else {
            WriteFile(folder.File("in.json"), c.json);
            r = RunTool({"write", folder.File("in.json"), folder.File("out.tarvo")});
            EXPECT_FALSE(fs::exists(folder.File("out.tarvo")));
        }
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(Lines(r.err), 1) << r.err;
    }
}

TEST(SaveToolTest, AWriteThatFailsLeavesTheOldSaveAsItWasAndExitsOne) {
    TempDataFolder folder;
    const std::string json = folder.File("in.json");
    WriteFile(json, SaveTool::ToJson(MakeSaveRecord("rich")).dump());
    // Each step of replacing a file fails in turn, and the result must be the same whichever it
    // is.
    for (auto step : {NullFilesBackend::Step::Create, NullFilesBackend::Step::Write,
                      NullFilesBackend::Step::Flush, NullFilesBackend::Step::Rename}) {
        ScopedNullFiles files;  // the input is read from the disk, the output goes here
        files->Put("/saves/Quendale.tarvo", "the old save");
        files->Fail(step, "No space left on device");
        Result r = RunTool({"write", json, "/saves/Quendale.tarvo"});
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(Lines(r.err), 1) << r.err;
        EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
        // The whole set of files is compared, so a temporary file left behind fails the test just
        // as a changed save does.
        EXPECT_EQ(files->files(),
                  (std::map<std::string, std::string>{{"/saves/Quendale.tarvo", "the old save"}}));
    }
    // On the disk the file is replaced whole, never written in place: a reader that opened the
    // old one still reads the old bytes.
    const std::string out = folder.File("out.tarvo");
    WriteFile(out, "the old save");
    std::ifstream before(out, std::ios::binary);
    ASSERT_EQ(RunTool({"write", json, out}).code, 0);
    std::string old((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
    EXPECT_EQ(old, "the old save");
    // The new file must also be a save that can be read, not merely different from the old one.
    EXPECT_EQ(RunTool({"dump", out}).code, 0);
}

TEST(SaveToolTest, ADumpThatCannotBeWrittenOutFailsWithALine) {
    TempDataFolder folder;
    const std::string save = folder.File("a.tarvo");
    WriteFile(save, GameDataSerializer::Serialize(MakeSaveRecord("rich")));
    // On Linux each write to this device fails for lack of space. The stream buffers, so the error
    // may show only at the flush, which the tool has to check.
    std::ofstream full("/dev/full");
    ASSERT_TRUE(full.is_open());
    std::ostringstream err;
    EXPECT_EQ(SaveTool::Run({"dump", save}, full, err), 1);
    EXPECT_EQ(err.str(), "grillfield-save: the dump of " + save + " cannot be written out\n");
}

TEST(SaveToolTest, EveryFileTheGameLoadsDumps) {
    TempDataFolder folder;
    int loads = 0;
    for (const HostileSave& h : HostileSaves(256 << 10)) {
        SCOPED_TRACE(h.name);
        WriteFile(SaveLoadController::SavePath(), h.bytes);
        const bool gameLoads = SaveLoadController::LoadData() != nullptr;
        // The copy is written from the original bytes, so it does not matter what loading did to
        // the file at the save path.
        WriteFile(folder.File("copy.tarvo"), h.bytes);
        Result r = RunTool({"dump", folder.File("copy.tarvo")});
        // Holds in both directions: the tool must print what the game loads and refuse what the
        // game refuses.
        EXPECT_EQ(r.code == 0, gameLoads) << r.err;
        loads += gameLoads ? 1 : 0;
    }
    // If no file loaded, the comparison above would still pass with both sides false, so some must
    // have loaded.
    EXPECT_GE(loads, 4);
}

TEST(SaveToolTest, DumpOfAMissingFileFails) {
    Result r = RunTool({"dump", "/nonexistent/Quendale.tarvo"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(Lines(r.err), 1);
}

TEST(SaveToolTest, DumpsAFileTheGameKeptAsideAndNeverWaitsOnASpecialFile) {
    TempDataFolder folder;
    // A farm the game could not open (it runs as nobody here, the file is root's alone) is kept
    // aside as it was; dump, run by someone who may read it, gives the farm back.
    const GameData farm = MakeSaveRecord("rich");
    WriteFile(SaveLoadController::SavePath(), GameDataSerializer::Serialize(farm));
    fs::permissions(SaveLoadController::SavePath(), fs::perms::none);
    // Moving a file aside needs write access to its folder, which the child may lack once it has
    // changed user.
    fs::permissions(folder.path(), fs::perms::all);
    const pid_t game = ::fork();
    if (game == 0) {
        // Root reads files whatever their permissions, so a child running as root must give that
        // up first. The group goes before the user, since after setuid the process may no longer
        // change its group. _exit keeps the child from running the parent's exit handlers.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(1);
        ::_exit(SaveLoadController::LoadData() == nullptr ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(game, &status, 0), game);
    // Code 0 means the load gave no record; a failed change of user gives 1, so it cannot pass for
    // a refused load.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string kept = SaveLoadController::SavePath() + ".unreadable-1";
    // The kept file still has no permissions, so a test run by an ordinary user needs this to read
    // it.
    fs::permissions(kept, fs::perms::owner_read);
    Result r = RunTool({"dump", kept});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(SaveTool::ToJson(farm).dump() + "\n", r.out);

    const std::string fifo = folder.File("fifo.tarvo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Opening a FIFO for reading blocks until a writer comes, so the dump runs on its own thread
    // and is given ten seconds.
    auto dump = std::async(std::launch::async, [&] { return RunTool({"dump", fifo}); });
    if (dump.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "dump waits on a FIFO";
        // Opening the other end releases a reader that is stuck, without which get() below would
        // never return. With O_NONBLOCK this open fails at once when there is no reader, so the
        // test itself cannot hang.
        int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    }
    Result fromFifo = dump.get();
    EXPECT_EQ(fromFifo.code, 2);
    EXPECT_EQ(fromFifo.err, "grillfield-save: " + fifo + ": cannot be read: " + fifo +
                                " is not a regular file\n");
}

TEST(SaveToolTest, ClearDeletesTheSaveInTheGivenFolder) {
    TempDataFolder folder;
    SaveLoadController::SaveData(GameData());
    ASSERT_TRUE(fs::exists(folder.File("Quendale.tarvo")));
    // The data path is changed after saving, so the folder has to reach the tool through
    // --data-dir.
    Application::SetPersistentDataPath("");
    EXPECT_EQ(RunTool({"clear", "--data-dir", folder.path()}).code, 0);
    EXPECT_FALSE(fs::exists(folder.File("Quendale.tarvo")));
    // An option without its folder is a usage error and must not clear anything.
    EXPECT_EQ(RunTool({"clear", "--data-dir"}).code, 2);
}

}  // namespace
}  // namespace gf
