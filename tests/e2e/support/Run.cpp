/*
 * Runs programs as child processes and captures their exit code and output. The child writes to
 * files in a scratch folder, so it cannot stall on a full pipe while the parent is busy elsewhere.
 * Finished polls and Wait blocks; whichever sees the end first calls Collect, which stores the
 * result for later calls.
 */
#include "support/Run.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace e2e {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

RunningProgram::RunningProgram(const std::vector<std::string>& args,
                               const std::vector<std::string>& env) {
    std::string outPath = scratch_.File("stdout"), errPath = scratch_.File("stderr");
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        // putenv keeps the pointer itself, and `env` stays alive until the exec. With glibc, an
        // entry without "=" removes that variable.
        for (const auto& entry : env) putenv(const_cast<char*>(entry.c_str()));
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only when execvp fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    pid_ = pid;
}

RunningProgram::~RunningProgram() {
    Wait();
}

bool RunningProgram::Finished() {
    if (pid_ < 0) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    Collect(status);
    return true;
}

RunResult RunningProgram::Wait() {
    if (pid_ < 0) return result_;
    int status = 0;
    waitpid(pid_, &status, 0);
    Collect(status);
    return result_;
}

void RunningProgram::Collect(int status) {
    // Marks the child as reaped, so that no later call waits on a process id that may have been
    // reused.
    pid_ = -1;
    // A child killed by signal 9 reports 128 + 9 = 137.
    result_.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result_.out = ReadFile(scratch_.File("stdout"));
    result_.err = ReadFile(scratch_.File("stderr"));
}

RunResult RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    return RunningProgram(args, env).Wait();
}

TempFolder::TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "grillfield-e2e-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` then holds the real path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The error_code overload reports failure without throwing, as a destructor needs.
    std::filesystem::remove_all(path_, ec);
}

void TempFolder::Write(const std::string& name, const std::string& text) const {
    std::ofstream(File(name), std::ios::binary) << text;
}

}  // namespace e2e
