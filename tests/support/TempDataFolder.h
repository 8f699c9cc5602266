// A fresh persistent data folder for one test on the real disk: made empty, installed as the
// application's data path with the real files backend, removed again (with whatever the test
// wrote) when it goes out of scope.
#pragma once

#include <memory>
#include <string>

#include "platform/files.h"

namespace gf {

class TempDataFolder {
  public:
    TempDataFolder();
    ~TempDataFolder();
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
    std::shared_ptr<FilesBackend> previousFiles_;
};

}  // namespace gf
