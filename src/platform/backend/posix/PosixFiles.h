// PosixFilesBackend: the files kind on a POSIX file system (the desktop, and the web build's
// in-memory one). A write goes to a temporary file of its own beside the file
// (NAME.tmp-<process>-<n>), is flushed, renamed over the file and the folder flushed; a lock
// is a flock on the folder itself and on its lock file, held until the process ends.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "platform/files.h"

namespace gf {

class PosixFilesBackend : public FilesBackend {
  public:
    bool WriteAtomic(const std::string& path, std::string_view bytes, std::string& error) override;
    ReadStatus Read(const std::string& path, std::size_t most, std::string& bytes,
                    std::string& error) override;
    bool Exists(const std::string& path) override;
    ReadStatus Remove(const std::string& path, std::string& error) override;
    bool MoveAside(const std::string& path, std::string_view tag, std::string& kept,
                   std::string& error) override;
    LockStatus LockFolder(const std::string& folder, const std::string& lockName,
                          std::string& error) override;
    void RemoveTemporaries(const std::string& path) override;
    bool ThreadSafeWrites() const override { return true; }
    // The writer runs at a lower priority: where it shares a processor with the frame, the frame
    // goes first.
    void OnWriterThread() override;
};

}  // namespace gf
