/*
 * Check proves a backup by taking its save through a scratch file and the game's own loader, and
 * hands the farm over only when that succeeds. Replace then puts a farm in place without checking
 * it again, so it expects one that came from Check. In both, the save decides success, while
 * trouble with the extras is only reported.
 */
#include "app/FarmRestore.h"

#include "core/GameDataSerializer.h"
#include "core/GameExtras.h"
#include "core/SaveLoadController.h"
#include "platform/files.h"
#include "platform/log.h"

namespace gf {

namespace {

// Outside the save folder: what is checked here is never kept (in the browser, never written
// through to its storage).
constexpr const char* kCheckedFile = "/tmp/grillfield-restore.tarvo";

}  // namespace

std::string FarmRestore::Check(const std::string& bytes, FarmBackup& farm, std::string& note) {
    note.clear();
    std::string error, read;
    std::optional<FarmBackup> backup = FarmBackup::Read(bytes, error);
    if (!backup) return error;
    if (!SaveLoadController::WriteSaveFile(kCheckedFile, backup->save, error)) return error;
    const bool readable = SaveLoadController::ReadSaveFile(kCheckedFile, read, error);
    std::string ignored;
    // Removed before the result is looked at, so neither outcome returns past it. The separate
    // string keeps the read's message in `error`.
    Files::Remove(kCheckedFile, ignored);
    if (!readable) return error.empty() ? "the file cannot be read" : error;
    // Only success matters here: the loaded data is dropped, and `backup->save` keeps the bytes to
    // be written later.
    if (!GameDataSerializer::Deserialize(std::move(read), error)) return error;
    if (backup->extras && !GameExtras::Deserialize(*backup->extras, error)) {
        note = "the game's extras in the backup cannot be read (" + error + ")";
        backup->extras.reset();
    }
    farm = std::move(*backup);
    return {};
}

bool FarmRestore::Replace(const std::string& savePath, const std::string& extrasPath,
                          const FarmBackup& farm, std::string& kept, std::string& error) {
    kept.clear();
    // The old save must be out of the way before the new one is written. `kept` stays empty when
    // there was none.
    if (Files::Exists(savePath) && !Files::MoveAside(savePath, ".kept-", kept, error)) return false;
    if (!SaveLoadController::WriteSaveFile(savePath, farm.save, error)) return false;
    // The extras here were the replaced farm's: kept with it, never the restored farm's.
    std::string keptExtras, why;
    // From here on the restored save is in place, so problems go to `why` and the log, and the
    // result stays true. Old extras left at this path would be paired with the wrong farm, hence
    // the removal when moving fails.
    if (Files::Exists(extrasPath) && !Files::MoveAside(extrasPath, ".kept-", keptExtras, why)) {
        Log::Error("The extras of the farm replaced cannot be kept aside (" + why +
                   "); they are removed");
        if (Files::Remove(extrasPath, why) == ReadStatus::Failed)
            Log::Error("The extras of the farm replaced cannot be removed: " + why);
    }
    if (farm.extras && !SaveLoadController::WriteSaveFile(extrasPath, *farm.extras, why))
        Log::Error("The restored farm plays without its extras: " + why);
    return true;
}

}  // namespace gf
