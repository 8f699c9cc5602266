// Runs a program to its end and keeps what it printed, for the end-to-end tests.
#pragma once

#include <string>
#include <vector>

namespace e2e {

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The whole of a file's bytes; empty when it cannot be read.
std::string ReadFile(const std::string& path);

// `env` entries ("NAME=value") are added to (or replace in) the program's environment;
// a bare "NAME" removes it.
RunResult RunProgram(const std::vector<std::string>& args,
                     const std::vector<std::string>& env = {});

// A fresh folder under the system's temporary folder, removed when the object goes.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    void Write(const std::string& name, const std::string& text) const;

  private:
    std::string path_;
};

// A program started in the background, for a test that acts on it while it runs.
class RunningProgram {
  public:
    RunningProgram(const std::vector<std::string>& args, const std::vector<std::string>& env = {});
    ~RunningProgram();  // waits for it if nobody did
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;
    // Whether it has ended (then Wait returns at once).
    bool Finished();
    RunResult Wait();

  private:
    void Collect(int status);

    TempFolder scratch_;
    int pid_ = -1;
    RunResult result_;
};

}  // namespace e2e
