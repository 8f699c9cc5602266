// One player's machine for the end-to-end tests: a data folder the real binary plays in, the
// content it plays (the shipped farm or a variant written for the test), and the saved record
// read back through grillfield-save.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/Run.h"

namespace e2e {

class GameFolder {
  public:
    // The wall clock every run starts at unless the test passes its own --now.
    static constexpr const char* kStartOfPlay = "2027-01-02T08:00:00Z";

    // Plays the shipped farm.
    GameFolder();
    // Plays the shipped farm changed by `edit` (a cheaper plot, a faster crop...).
    explicit GameFolder(const std::function<void(nlohmann::json&)>& edit);

    // Runs the game headless in this folder with `script` and any further options.
    RunResult Play(const std::string& script, const std::vector<std::string>& options = {});
    // Runs the game headless in this folder with these options only.
    RunResult Run(const std::vector<std::string>& options);

    // The saved record as grillfield-save dumps it; fails the test when it cannot be read.
    nlohmann::json Save();
    // The game's extras file beside the save as grillfield-save prints it; an empty object (and a
    // failed test) when it cannot be read.
    nlohmann::json Extras();
    // Writes `record` (as grillfield-save dumps one) as the save; fails the test when it cannot.
    bool WriteSave(const nlohmann::json& record);
    std::string SavePath() const { return folder_.File("Quendale.tarvo"); }
    bool HasSave() const;

    const TempFolder& folder() const { return folder_; }

    static nlohmann::json ShippedContent();

  private:
    TempFolder folder_;
    std::string content_;  // empty: the shipped file
    int scripts_ = 0;
};

// The saved state of the cell at (row, column): "Empty", "Filled", "Locked", or "" without an
// entry.
std::string CellState(const nlohmann::json& save, int row, int column);

}  // namespace e2e
