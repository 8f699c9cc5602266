/*
 * Has the page's script store the folder when its files have changed. MarkStored sets the starting
 * point, and WriteThroughIfChanged compares against it, first by a cheap change count and then by
 * a full listing. The call before leaving stores without comparing.
 */
#include "app/web/PersistentFolder.h"

#include <emscripten/emscripten.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "platform/files.h"

namespace gf {

std::string PersistentFolder::Snapshot() const {
    std::string snapshot;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0) continue;
        // The inode gives away a file swapped for another of the same size within the same second,
        // which size and time alone would miss.
        snapshot += it->path().string() + ' ' + std::to_string(st.st_ino) + ' ' +
                    std::to_string(st.st_size) + ' ' + std::to_string(st.st_mtime) + ' ' +
                    std::to_string(st.st_mode) + '\n';
    }
    return snapshot;
}

void PersistentFolder::MarkStored() {
    changesSeen_ = Files::Changes();
    stored_ = Snapshot();
}

bool PersistentFolder::WriteThroughIfChanged() {
    // Looking at the folder costs a walk of it; a frame that changed no file skips it.
    const uint64_t changes = Files::Changes();
    if (changes == changesSeen_) return false;
    // Noted before the walk, so a change made during it raises the count again and is looked at
    // next time.
    changesSeen_ = changes;
    std::string now = Snapshot();
    if (now == stored_) return false;
    stored_ = std::move(now);
    EM_ASM({ Module['grillfieldPersist'](false); });
    return true;
}

void PersistentFolder::WriteThroughBeforeLeaving() {
    changesSeen_ = Files::Changes();
    stored_ = Snapshot();
    EM_ASM({
        Module['grillfieldJournal']();
        Module['grillfieldPersist'](true);
    });
}

}  // namespace gf
