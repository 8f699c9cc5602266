/*
 * Drives the game binary and the save tool as child processes over one temporary data folder, so a
 * test can play, read the save back and plant a save of its own. Play stores a script as a file
 * and passes it to Run, which builds the command line and starts the game. Save, Extras and
 * WriteSave go through the save tool and pass JSON between it and the test. Runs share the folder,
 * so what one run leaves there the next one finds.
 */
#include "support/GameFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/Run.h"

namespace e2e {

nlohmann::json GameFolder::ShippedContent() {
    return nlohmann::json::parse(ReadFile(GRILLFIELD_SOURCE_DIR "/content/game.json"));
}

GameFolder::GameFolder() = default;

GameFolder::GameFolder(const std::function<void(nlohmann::json&)>& edit) {
    nlohmann::json content = ShippedContent();
    // The edit changes a copy in memory, so the shipped file stays as it is for other tests.
    edit(content);
    folder_.Write("game.json", content.dump(1));
    content_ = folder_.File("game.json");
}

RunResult GameFolder::Run(const std::vector<std::string>& options) {
    std::vector<std::string> args = {GRILLFIELD_BINARY, "--headless", "--data-dir", folder_.path()};
    if (!content_.empty()) {
        args.push_back("--content");
        args.push_back(content_);
    }
    args.insert(args.end(), options.begin(), options.end());
    // One fixed moment for every run unless the test sets its own: the runs of a test follow
    // each other at once, and the real clock would cook their crops by however long that took.
    if (std::find(options.begin(), options.end(), "--now") == options.end()) {
        args.push_back("--now");
        args.push_back(kStartOfPlay);
    }
    return RunProgram(args);
}

RunResult GameFolder::Play(const std::string& script, const std::vector<std::string>& options) {
    // The counter gives each call its own file: play1.txt, then play2.txt, so a later script does
    // not overwrite an earlier one.
    std::string name = "play" + std::to_string(++scripts_) + ".txt";
    folder_.Write(name, script);
    std::vector<std::string> all = {"--script", folder_.File(name)};
    all.insert(all.end(), options.begin(), options.end());
    return Run(all);
}

nlohmann::json GameFolder::Save() {
    RunResult r = RunProgram({GRILLFIELD_SAVE_TOOL, "dump", SavePath()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // With exceptions off, bad output gives a discarded value, which becomes an empty object
    // below, so the test fails without a throw.
    auto j = nlohmann::json::parse(r.out, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << r.out;
    return j.is_discarded() ? nlohmann::json::object() : j;
}

nlohmann::json GameFolder::Extras() {
    RunResult r =
        RunProgram({GRILLFIELD_SAVE_TOOL, "extras", folder_.File("Grillfield.extras.json")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    auto j = nlohmann::json::parse(r.out, nullptr, false);
    return j.is_discarded() ? nlohmann::json::object() : j;
}

bool GameFolder::WriteSave(const nlohmann::json& record) {
    folder_.Write("record.json", record.dump());
    RunResult r =
        RunProgram({GRILLFIELD_SAVE_TOOL, "write", folder_.File("record.json"), SavePath()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.exitCode == 0;
}

bool GameFolder::HasSave() const {
    return std::filesystem::exists(SavePath());
}

std::string CellState(const nlohmann::json& save, int row, int column) {
    // A record without MapCells reads as an empty list and ends in "".
    for (const auto& cell : save.value("MapCells", nlohmann::json::array()))
        if (cell["Row"] == row && cell["Column"] == column) return cell["CellType"];
    return "";
}

}  // namespace e2e
