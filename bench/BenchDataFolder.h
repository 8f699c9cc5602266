// A fresh data folder of a benchmark's own under the system's temporary folder, the game's
// persistent folder while it lives, so no record lands in the player's own folder.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/application.h"
#include "platform/backend/posix/PosixFiles.h"
#include "platform/files.h"

namespace gf {

struct BenchDataFolder {
    explicit BenchDataFolder(const std::string& name) {
        // One of each program's own: two runs at once (the tests do that) never share a save.
        path = (std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid())))
                   .string();
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        Application::SetPersistentDataPath(path);
        previousFiles = Files::SetBackend(std::make_shared<PosixFilesBackend>());
    }
    ~BenchDataFolder() {
        Files::SetBackend(previousFiles);
        Application::SetPersistentDataPath("");
        std::filesystem::remove_all(path);
    }
    BenchDataFolder(const BenchDataFolder&) = delete;
    BenchDataFolder& operator=(const BenchDataFolder&) = delete;
    std::string path;
    std::shared_ptr<FilesBackend> previousFiles;
};

}  // namespace gf
