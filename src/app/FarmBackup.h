// FarmBackup: a farm as one file the player keeps: the save and the game's extras beside it.
//
// The file is a line "GRILLFIELD FARM BACKUP 1", then each file as a line of its name, a space
// and its size in bytes, then its bytes and a newline: the save ("Quendale.tarvo") always, the
// extras ("Grillfield.extras.json") when the farm has them. A file that does not begin with that
// line is read as a save alone: a backup made before the extras went with it, or a save copied
// out of a data folder.
//
// The bytes come from a file the player picked and are as untrusted as any save: reading one
// takes each file's size from the file only within the bounds the game loads its own files
// with, and anything else in the file (another name, a name twice, a size that is no number,
// bytes left over) makes it no backup.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gf {

class FarmBackup {
  public:
    static constexpr std::string_view kFirstLine = "GRILLFIELD FARM BACKUP 1\n";

    std::string save;
    std::optional<std::string> extras;

    std::string Bytes() const;

    // The backup in `bytes`, or nullopt with `error` set to what is wrong, one line.
    static std::optional<FarmBackup> Read(std::string_view bytes, std::string& error);

    // The farm in the data folder, read as the game reads it; nullopt when there is no save yet.
    // Extras that cannot be read are left out.
    static std::optional<FarmBackup> OfDataFolder();
};

}  // namespace gf
