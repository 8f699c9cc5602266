// The save folder as the browser keeps it: an IndexedDB-backed folder that the page mounts and
// reads back before main() runs (web/grillfield-pre.js).
//
// Files written there live in memory until the page writes the folder through to the browser's
// storage, so after every moment at which the game may have saved, WriteThroughIfChanged()
// compares the folder with what was last written and asks for a write-back when anything
// differs (it looks only when the files kind did something since it last looked); the page runs
// the write-back when the browser is idle after the frame, so the frame never waits on the
// browser's storage. A save replaces its file by renaming a fresh one over it, so the file's
// inode tells a new save from the old one even when the size and the time match.
//
// A write-back needs the page to live on for a while. When the page may be about to go (hidden,
// left), WriteThroughBeforeLeaving() also copies the folder into localStorage at once; the
// page puts that copy back at the next start if the write-back never finished.
#pragma once

#include <cstdint>
#include <string>

namespace gf {

class PersistentFolder {
  public:
    explicit PersistentFolder(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }

    // The folder as it is now counts as stored (right after the page read it back).
    void MarkStored();
    // Asks for a write-back when the folder changed since the last one; true when it did.
    bool WriteThroughIfChanged();
    // A write-back now, and the folder kept where a page that is going away cannot lose it.
    void WriteThroughBeforeLeaving();

  private:
    std::string Snapshot() const;

    std::string path_;
    std::string stored_;
    uint64_t changesSeen_ = 0;
};

}  // namespace gf
