/*
 * Checks the bytes of a saved farm and puts them in place of the current one. Check passes them
 * through the game's own reading and parsing by way of a scratch file, and an empty answer means
 * they were accepted. Replace does not look at what the bytes hold, so Check has to come first.
 */
#include "app/web/FarmRestore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/GameDataSerializer.h"
#include "core/SaveLoadController.h"

namespace gf {

namespace {

// Outside the save folder: what is checked here is never written through to the browser's
// storage.
constexpr const char* kCheckedFile = "/tmp/grillfield-restore.tarvo";

bool WriteWhole(const std::string& path, const std::string& bytes, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Tested after the close, so that a failed open, write or final flush all end up here.
    if (!out) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

std::string FarmRestore::Check(const std::string& bytes) {
    std::string error;
    if (!WriteWhole(kCheckedFile, bytes, error)) return error;
    std::string read;
    const bool readable = SaveLoadController::ReadSaveFile(kCheckedFile, read, error);
    // Removed before the result is looked at, so the scratch file goes on success and failure
    // alike.
    std::remove(kCheckedFile);
    if (!readable) return error;
    if (!GameDataSerializer::Deserialize(std::move(read), error)) return error;
    return {};
}

bool FarmRestore::Replace(const std::string& savePath, const std::string& bytes, std::string& kept,
                          std::string& error) {
    kept.clear();
    std::error_code ec;
    if (std::filesystem::exists(savePath, ec)) {
        // Takes the first free number, so farms kept aside earlier are not overwritten.
        for (int n = 1;; ++n) {
            const std::string name = savePath + ".kept-" + std::to_string(n);
            if (std::filesystem::exists(name, ec)) continue;
            std::filesystem::rename(savePath, name, ec);
            if (ec) {
                error = "cannot keep the farm aside as " + name + ": " + ec.message();
                return false;
            }
            // Stays set if a later step fails, so the caller can still tell where the old farm
            // went.
            kept = name;
            break;
        }
    }
    // A whole file or none under the save's name: the new one is written beside it first.
    const std::string temporary = savePath + ".restoring";
    if (!WriteWhole(temporary, bytes, error)) return false;
    std::filesystem::rename(temporary, savePath, ec);
    if (ec) {
        error = "cannot put the farm in place: " + ec.message();
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace gf
