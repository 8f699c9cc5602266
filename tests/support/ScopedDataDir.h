// Points the application's persistent data folder at a fresh temporary folder for the life of
// the object, so tests that save and load use real files without touching the player's save.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/application.h"

namespace gf::test {

class ScopedDataDir {
  public:
    ScopedDataDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "grillfield-test-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) path_ = made;
        Application::SetPersistentDataPath(path_.string());
    }
    ~ScopedDataDir() {
        Application::SetPersistentDataPath("");
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScopedDataDir(const ScopedDataDir&) = delete;
    ScopedDataDir& operator=(const ScopedDataDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace gf::test
