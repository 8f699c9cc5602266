// The window build on a virtual display: it opens, plays a script through its own frames and
// sound, and quits cleanly; without a display it points to --headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/Recording.h"
#include "support/Run.h"
#include "support/Xvfb.h"

namespace {

using e2e::Recording;
using e2e::RunProgram;
using e2e::TempFolder;

const std::string kGame = GRILLFIELD_BINARY;

std::string ShippedContent() {
    return e2e::ReadFile(GRILLFIELD_SOURCE_DIR "/content/game.json");
}

nlohmann::json SavedGame(const std::string& dataDir) {
    auto r = RunProgram({GRILLFIELD_SAVE_TOOL, "dump", dataDir + "/Quendale.tarvo"});
    if (r.exitCode != 0) return {};
    return nlohmann::json::parse(r.out, nullptr, false);
}

// Clicks the points in turn, again and again, until the game has quit (the window shows before
// the game has picked its cut; clicks on a cell already planted change nothing). Empty when
// every click went out while the window was there, else what xdotool said.
std::string ClickUntilDone(e2e::RunningProgram& game, const std::string& display,
                           const std::vector<std::pair<int, int>>& points) {
    for (int i = 0; i < 300 && !game.Finished(); ++i) {
        const auto [x, y] = points[static_cast<std::size_t>(i) % points.size()];
        auto r = RunProgram({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click",
                             "1", "sleep", "0.3"},
                            {display});
        if (r.exitCode == 0) continue;
        // The game closing its window under a click makes xdotool fail on a window that has
        // just gone: that is the end of the run, not a lost click.
        auto window =
            RunProgram({"xdotool", "search", "--onlyvisible", "--name", "Grillfield"}, {display});
        if (window.exitCode != 0) {
            std::printf("the window closed under a click (xdotool exited with %d: %s)\n",
                        r.exitCode, r.err.c_str());
            return "";
        }
        return "xdotool exited with " + std::to_string(r.exitCode) + ": " + r.err + r.out;
    }
    return "";
}

class WindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { xvfb_ = new e2e::Xvfb(); }
    static void TearDownTestSuite() {
        delete xvfb_;
        xvfb_ = nullptr;
    }
    void SetUp() override { ASSERT_FALSE(xvfb_->display().empty()) << xvfb_->error(); }

    // The game in a window on the virtual display, with these extra environment entries.
    e2e::RunResult Play(const std::string& script, std::vector<std::string> env,
                        std::vector<std::string> extra = {}) {
        folder_.Write("play.txt", script);
        env.push_back("DISPLAY=" + xvfb_->display());
        env.push_back("WAYLAND_DISPLAY");
        std::vector<std::string> args = {kGame, "--data-dir", folder_.File("data"), "--script",
                                         folder_.File("play.txt")};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunProgram(args, env);
    }

    // The game in a window on the virtual display, silent, playing `script` while a test
    // drives it from outside.
    std::unique_ptr<e2e::RunningProgram> Start(const std::string& script) {
        folder_.Write("play.txt", script);
        return std::make_unique<e2e::RunningProgram>(
            std::vector<std::string>{kGame, "--data-dir", folder_.File("data"), "--script",
                                     folder_.File("play.txt")},
            std::vector<std::string>{display(), "WAYLAND_DISPLAY", "ALSOFT_DRIVERS=null"});
    }
    // Waits until the window of `game` shows, then runs the xdotool commands `then` on it. A
    // loaded machine may take long to open it: the wait lasts as long as the game does, not a
    // fixed time.
    e2e::RunResult WhenShown(e2e::RunningProgram& game, std::vector<std::string> then = {}) {
        std::vector<std::string> args = {"xdotool", "search", "--onlyvisible", "--name",
                                         "Grillfield"};
        args.insert(args.end(), then.begin(), then.end());
        e2e::RunResult r;
        r.err = "the game ended before its window showed";
        while (!game.Finished()) {
            r = RunProgram(args, {display()});
            if (r.exitCode == 0) return r;
            RunProgram({"sleep", "0.2"});
        }
        return r;
    }
    std::string display() const { return "DISPLAY=" + xvfb_->display(); }

    static e2e::Xvfb* xvfb_;
    TempFolder folder_;
};
e2e::Xvfb* WindowTest::xvfb_ = nullptr;

TEST_F(WindowTest, AScriptedPressPlantsAndTheGameQuitsCleanly) {
    auto r = Play("select Patty\npress-cell 0,0\nwait 0.5\nquit\n", {"ALSOFT_DRIVERS=null"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    nlohmann::json save = SavedGame(folder_.File("data"));
    ASSERT_TRUE(save.is_object()) << "no readable save after the window closed";
    ASSERT_EQ(save["ItemObjects"].size(), 1u) << save.dump();
    EXPECT_EQ(save["ItemObjects"][0]["ItemType"], "Patty");
    EXPECT_EQ(save["money"], 10);  // 15 to start with, 5 for the patty
}

// The mouse is the player's one finger: real clicks on the display, through the window's own
// events, pick a cut in the catalogue and plant it on the cell under the pointer. The clicks
// go on until the game quits, so the cut (the catalogue's second, a sausage) is one that grows
// for longer than the run (a later click must not harvest what an earlier one planted) and
// leaves too little money for a second. The mouse does the picking too: a scripted click could
// be lost under a real button held down at that moment.
TEST_F(WindowTest, AMouseClickOnACellPlantsThere) {
    auto game = Start("wait 10\nquit\n");
    // No window manager: the 540×960 window opens at the display's top-left corner, and
    // cell 0,0 lies at the near left corner of the field there.
    auto shown = WhenShown(*game);
    const std::string clicked = ClickUntilDone(*game, display(), {{214, 840}, {62, 613}});
    auto r = game->Wait();
    ASSERT_EQ(shown.exitCode, 0) << "the window never showed: " << shown.err;
    ASSERT_EQ(clicked, "");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    nlohmann::json save = SavedGame(folder_.File("data"));
    ASSERT_EQ(save["ItemObjects"].size(), 1u) << save.dump() << "\n" << r.err;
    EXPECT_EQ(save["ItemObjects"][0]["ItemType"], "Sausage");
    EXPECT_EQ(save["ItemObjects"][0]["Row"], 0);
    EXPECT_EQ(save["ItemObjects"][0]["Column"], 0);
}

// Resized to twice its size, the window shows the same game twice as big: the same cell is
// under the same spot of the picture.
TEST_F(WindowTest, AResizedWindowScalesTheGameAndTheMouseWithIt) {
    auto game = Start("wait 10\nquit\n");
    auto resized = WhenShown(*game, {"windowsize", "--sync", "%@", "1080", "1920"});
    const std::string clicked = ClickUntilDone(*game, display(), {{428, 1680}, {124, 1226}});
    auto r = game->Wait();
    ASSERT_EQ(resized.exitCode, 0) << resized.err;
    ASSERT_EQ(clicked, "");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    nlohmann::json save = SavedGame(folder_.File("data"));
    ASSERT_EQ(save["ItemObjects"].size(), 1u) << save.dump();
    EXPECT_EQ(save["ItemObjects"][0]["Row"], 0);
    EXPECT_EQ(save["ItemObjects"][0]["Column"], 0);
}

// The developer keys reach the game through the window: F2 adds the test money once per press,
// and a function key without a command does nothing.
TEST_F(WindowTest, TheDeveloperKeyAddsMoneyAndAnUnboundKeyDoesNothing) {
    auto game = Start("wait 4\nquit\n");
    auto shown = WhenShown(*game);
    // No window manager: the keyboard goes to the window under the pointer.
    auto pressed =
        RunProgram({"xdotool", "mousemove", "270", "300", "key", "F4", "sleep", "0.3", "key", "F2"},
                   {display()});
    auto r = game->Wait();
    ASSERT_EQ(shown.exitCode, 0) << "the window never showed: " << shown.err;
    ASSERT_EQ(pressed.exitCode, 0) << pressed.err;
    ASSERT_EQ(r.exitCode, 0) << r.err;
    nlohmann::json save = SavedGame(folder_.File("data"));
    ASSERT_TRUE(save.is_object()) << r.err;
    EXPECT_EQ(save["money"], 15 + 10000000);
}

TEST_F(WindowTest, WithoutAnAudioDeviceItSaysSoOnceAndPlaysSilently) {
    // A driver list naming nothing OpenAL Soft knows leaves it without a device.
    auto r = Play("select Patty\npress-cell 0,0\nwait 0.2\nquit\n", {"ALSOFT_DRIVERS=nothing"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::istringstream lines(r.err);
    std::vector<std::string> aboutSound;
    for (std::string line; std::getline(lines, line);)
        if (line.find("ound") != std::string::npos || line.find("AL") != std::string::npos)
            aboutSound.push_back(line);
    ASSERT_EQ(aboutSound.size(), 1u) << r.err;
    EXPECT_EQ(aboutSound[0].rfind("info: ", 0), 0u) << aboutSound[0];
    EXPECT_EQ(SavedGame(folder_.File("data"))["ItemObjects"].size(), 1u);
}

// What OpenAL Soft's wave backend records of a run, mono 16-bit at 22050 Hz.
std::vector<std::string> WaveBackend(const TempFolder& folder, const std::string& recording) {
    folder.Write("alsoft.conf",
                 "[general]\nchannels = mono\nfrequency = 22050\n"
                 "sample-type = int16\n[wave]\nfile = " +
                     recording + "\n");
    return {"ALSOFT_DRIVERS=wave", "ALSOFT_CONF=" + folder.File("alsoft.conf")};
}

Recording Clip(const char* name) {
    return Recording::Load(std::string(GRILLFIELD_SOURCE_DIR "/content/sounds/") + name + ".wav");
}

// A first harvest, heard: the pick and the planting, the bell of a cooked crop, the pop of the
// harvest, the coins reaching the counter, each where it belongs.
TEST_F(WindowTest, PlantingCookingHarvestingAndTheMoneyAreHeardInTheRecording) {
    // A patty that cooks in a second keeps the run short.
    auto content = nlohmann::json::parse(ShippedContent());
    ASSERT_EQ(content["crops"][0]["name"], "Patty");
    content["crops"][0]["growingTime"] = 1;
    // The grill's loops would blur where each sound starts: this run hears the one-shots alone.
    content["settings"]["GrillSounds"] = {{"sizzleVolume", 0}, {"ambienceVolume", 0}};
    folder_.Write("game.json", content.dump());
    const std::string recording = folder_.File("heard.wav");
    auto r = Play(
        "select Patty\nwait 0.5\npress-cell 0,0\nwait 2\nharvest-tool\npress-cell 0,0\n"
        "wait 2.5\nquit\n",
        WaveBackend(folder_, recording), {"--content", folder_.File("game.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(SavedGame(folder_.File("data"))["ItemObjects"].size(), 0u) << "not harvested";

    Recording heard = Recording::Load(recording);
    ASSERT_EQ(heard.rate(), 22050) << "no recording at " << recording;
    const char* expected[] = {"select", "dirt", "ready", "pop", "coins"};
    for (const char* name : expected) ASSERT_EQ(Clip(name).rate(), 22050) << name;

    // The pick; the thud half a second later; the bell a second on; the pop when the tongs
    // press; the coins once the burst has flown to the counter.
    std::vector<double> onsets = heard.Onsets(0.02f, 0.3);
    ASSERT_EQ(onsets.size(), 5u) << "sounds heard: " << onsets.size();
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_GT(heard.Match(Clip(expected[i]), onsets[i], 0.02), 0.85) << expected[i];
    EXPECT_LT(heard.Match(Clip("pop"), onsets[2], 0.02), 0.5) << "a bell is not a pop";
    // A loaded machine draws fewer frames and stretches the run, never shortens it.
    EXPECT_GT(onsets[1] - onsets[0], 0.45);
    EXPECT_GT(onsets[2] - onsets[1], 0.9);
    EXPECT_GT(onsets[3] - onsets[1], 1.9);
    EXPECT_GT(onsets[4] - onsets[3], 0.9) << "the coins fly for a second";
}

// A whole field of 36 crops harvested in one drag, over the full sizzle of 36 cooking cells and
// the yard: every pop, bell and coin of it is mixed with room to spare, so nothing clips, and
// the harvest is still heard.
TEST_F(WindowTest, AHarvestOfThirtySixCropsDoesNotClip) {
    auto content = nlohmann::json::parse(ShippedContent());
    for (auto& plot : content["grid"]["plots"]) plot["locked"] = false;
    content["crops"][0]["price"] = 0;
    content["crops"][0]["growingTime"] = 1;
    folder_.Write("game.json", content.dump());
    // The first farm: four plots of 3x3 on a 6x6 field.
    const int rows = 6, columns = 6;
    int cells = 0;
    for (const auto& plot : content["grid"]["plots"])
        cells += plot["rect"]["rows"].get<int>() * plot["rect"]["columns"].get<int>();
    ASSERT_EQ(cells, rows * columns);
    // Row by row, snaking, so one drag passes every cell.
    std::string path;
    for (int row = 0; row < rows; ++row) {
        const int a = row % 2 ? columns - 1 : 0, b = row % 2 ? 0 : columns - 1;
        path += " " + std::to_string(row) + "," + std::to_string(a) + " " + std::to_string(row) +
                "," + std::to_string(b);
    }
    const std::string recording = folder_.File("field.wav");
    auto r = Play("select Patty\ndrag-cells" + path + "\nwait 2\nharvest-tool\ndrag-cells" + path +
                      "\nwait 3\nquit\n",
                  WaveBackend(folder_, recording), {"--content", folder_.File("game.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(SavedGame(folder_.File("data"))["ItemObjects"].size(), 0u) << "not all harvested";

    Recording heard = Recording::Load(recording);
    ASSERT_EQ(heard.rate(), 22050) << "no recording at " << recording;
    float peak = 0;
    int clipped = 0;
    for (float v : heard.samples()) {
        peak = std::max(peak, std::fabs(v));
        if (std::fabs(v) >= 32766.0f / 32768.0f) ++clipped;
    }
    std::printf("36-crop field: peak %.3f, %d samples at full scale\n", peak, clipped);
    EXPECT_EQ(clipped, 0);
    EXPECT_LT(peak, 0.95f);
    EXPECT_GT(peak, 0.2f) << "the harvest must still be heard";
}

TEST(WindowlessTest, WithoutADisplayItPointsToHeadlessAndExitsWithTwo) {
    TempFolder data;
    auto r = RunProgram({kGame, "--data-dir", data.path()}, {"DISPLAY", "WAYLAND_DISPLAY"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

}  // namespace
