/*
 * Bytes writes a farm as one run of length-prefixed files, and Read takes the same layout apart
 * with one cursor, checking each step before it copies anything. OfDataFolder fills the same
 * object from the files on disk instead. In both readers the save is required and the extras are
 * optional. Read judges the layout and the sizes only, not whether the contents form a farm that
 * loads.
 */
#include "app/FarmBackup.h"

#include <cstddef>

#include "core/SaveLoadController.h"
#include "platform/files.h"
#include "platform/log.h"

namespace gf {

namespace {

// The files a backup holds, in the order they are written, and the most bytes each may have.
struct Part {
    const std::string& name;
    std::size_t most;
};

// The line of a file's name and size; a name is a plain file name, so never holds a space.
std::string Head(const std::string& name, std::size_t size) {
    return name + " " + std::to_string(size) + "\n";
}

}  // namespace

std::string FarmBackup::Bytes() const {
    // The stated size leaves out the newline that closes each file, and Read relies on that.
    // Because the size marks the end, a file may itself hold newlines or any other byte.
    std::string out(kFirstLine);
    out += Head(SaveLoadController::saveFileName, save.size());
    out += save;
    out += '\n';
    if (extras) {
        out += Head(SaveLoadController::extrasFileName, extras->size());
        out += *extras;
        out += '\n';
    }
    return out;
}

std::optional<FarmBackup> FarmBackup::Read(std::string_view bytes, std::string& error) {
    error.clear();
    FarmBackup backup;
    // An input shorter than the first line simply compares unequal and is taken as a save alone.
    // Empty input therefore gives a backup with an empty save, not an error.
    if (bytes.substr(0, kFirstLine.size()) != kFirstLine) {
        if (bytes.size() > SaveLoadController::kMostSaveBytes) {
            error = "the file is larger than any farm";
            return std::nullopt;
        }
        backup.save = std::string(bytes);  // a save alone
        return backup;
    }
    const Part parts[] = {
        {SaveLoadController::saveFileName, SaveLoadController::kMostSaveBytes},
        {SaveLoadController::extrasFileName, SaveLoadController::kMostExtrasBytes}};
    bool seen[2] = {false, false};
    std::size_t at = kFirstLine.size();
    while (at < bytes.size()) {
        const std::size_t space = bytes.find(' ', at);
        // Without a space, `end` becomes npos as well, so the one test below catches a missing
        // space and a missing newline. The limit of 80 keeps a head line short.
        const std::size_t end = space == std::string_view::npos ? space : bytes.find('\n', space);
        if (end == std::string_view::npos || end - at > 80) {
            error = "the backup is cut short or damaged";
            return std::nullopt;
        }
        const std::string_view name = bytes.substr(at, space - at);
        const std::string_view digits = bytes.substr(space + 1, end - space - 1);
        int which = -1;
        for (int i = 0; i < 2; ++i)
            if (name == parts[i].name) which = i;
        // `seen` is indexed by `which`, so the unknown name (-1) must be tested first.
        if (which < 0 || seen[which]) {
            error = which < 0 ? "the backup holds a file the game does not know"
                              : "the backup holds a file twice";
            return std::nullopt;
        }
        seen[which] = true;
        std::size_t size = 0;
        bool number = !digits.empty() && digits.size() <= 12;
        for (char c : digits) {
            if (c < '0' || c > '9') number = false;
            // "120" builds up as 1, 12, 120. Adding stops at the first character that is no digit,
            // or from the start when the length is wrong.
            if (number) size = size * 10 + static_cast<std::size_t>(c - '0');
        }
        if (!number || size > parts[which].most) {
            error = number ? "a file in the backup is larger than any farm's"
                           : "the backup is cut short or damaged";
            return std::nullopt;
        }
        const std::size_t first = end + 1;
        // Subtracting from the total avoids a sum that could wrap, and `first` is never past the
        // end because the newline at `end` was found. The extra 1 is the closing newline, and the
        // length test must come first so that its index is valid.
        if (bytes.size() - first < size + 1 || bytes[first + size] != '\n') {
            error = "the backup is cut short or damaged";
            return std::nullopt;
        }
        std::string file(bytes.substr(first, size));
        if (which == 0)
            backup.save = std::move(file);
        else
            backup.extras = std::move(file);
        // With a head starting at 25 and ending at 41, a 5-byte file fills 42 to 46, its newline
        // is at 47 and the next head starts at 48. Leftover bytes are read as another head and
        // refused there.
        at = first + size + 1;
    }
    // The two files may come in either order, but extras alone make no backup.
    if (!seen[0]) {
        error = "the backup holds no farm";
        return std::nullopt;
    }
    return backup;
}

std::optional<FarmBackup> FarmBackup::OfDataFolder() {
    FarmBackup backup;
    std::string error;
    switch (Files::Read(SaveLoadController::SavePath(), SaveLoadController::kMostSaveBytes,
                        backup.save, error)) {
        case ReadStatus::Missing:
            return std::nullopt;
        case ReadStatus::Failed:
            Log::Error("The farm cannot be backed up: " + error);
            return std::nullopt;
        case ReadStatus::Read:
            break;
    }
    // Read into a local first, so a failed read leaves `backup.extras` unset, not half filled.
    std::string extras;
    switch (Files::Read(SaveLoadController::ExtrasPath(), SaveLoadController::kMostExtrasBytes,
                        extras, error)) {
        case ReadStatus::Missing:
            break;
        case ReadStatus::Failed:
            Log::Error("The backup leaves the game's extras out: " + error);
            break;
        case ReadStatus::Read:
            backup.extras = std::move(extras);
            break;
    }
    return backup;
}

}  // namespace gf
