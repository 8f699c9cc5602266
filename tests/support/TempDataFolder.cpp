/*
 * Swaps the process-wide data path and files backend for the object's life, so only one should be
 * alive at a time.
 */
#include "support/TempDataFolder.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <system_error>

#include "platform/application.h"
#include "platform/backend/posix/PosixFiles.h"
#include "platform/files.h"

namespace gf {

TempDataFolder::TempDataFolder() {
    static std::atomic<int> counter{0};
    // The process id keeps test programs running side by side apart, the counter the folders
    // within one process.
    auto dir =
        std::filesystem::temp_directory_path() / ("grillfield-test-" + std::to_string(::getpid()) +
                                                  "-" + std::to_string(counter.fetch_add(1)));
    std::error_code ec;
    // An earlier process with the same id may have left files here.
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    path_ = dir.string();
    Application::SetPersistentDataPath(path_);
    previousFiles_ = Files::SetBackend(std::make_shared<PosixFilesBackend>());
}

TempDataFolder::~TempDataFolder() {
    Files::SetBackend(previousFiles_);
    Application::SetPersistentDataPath("");
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace gf
