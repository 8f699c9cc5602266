// A fresh persistent data folder for one test: made empty, installed as the application's data
// path, removed again (with whatever the test wrote) when it goes out of scope.
#pragma once

#include <string>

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
};

}  // namespace gf
