#include "app/FarmRestore.h"

#include "core/GameDataSerializer.h"
#include "core/SaveLoadController.h"
#include "platform/files.h"

namespace gf {

namespace {

// Outside the save folder: what is checked here is never kept (in the browser, never written
// through to its storage).
constexpr const char* kCheckedFile = "/tmp/grillfield-restore.tarvo";

}  // namespace

std::string FarmRestore::Check(const std::string& bytes) {
    std::string error, read;
    if (!SaveLoadController::WriteSaveFile(kCheckedFile, bytes, error)) return error;
    const bool readable = SaveLoadController::ReadSaveFile(kCheckedFile, read, error);
    std::string ignored;
    Files::Remove(kCheckedFile, ignored);
    if (!readable) return error.empty() ? "the file cannot be read" : error;
    if (!GameDataSerializer::Deserialize(std::move(read), error)) return error;
    return {};
}

bool FarmRestore::Replace(const std::string& savePath, const std::string& bytes, std::string& kept,
                          std::string& error) {
    kept.clear();
    if (Files::Exists(savePath) && !Files::MoveAside(savePath, ".kept-", kept, error)) return false;
    return SaveLoadController::WriteSaveFile(savePath, bytes, error);
}

}  // namespace gf
