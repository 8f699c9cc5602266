// Writes the shared save records (all but the large one, which is too big to mutate quickly) as
// save files into a folder, one file per record, and the files shaped to cost more memory than
// their size, at a few kilobytes: the fuzzer's starting corpus.
//   write_save_seeds DIR
#include <cstdio>
#include <fstream>
#include <string>

#include "core/GameDataSerializer.h"
#include "support/HostileSaves.h"
#include "support/SaveRecords.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_save_seeds DIR\n");
        return 2;
    }
    auto write = [&](const std::string& name, const std::string& bytes) {
        const std::string path = std::string(argv[1]) + "/" + name + ".tarvo";
        std::ofstream out(path, std::ios::binary);
        out << bytes;
        if (out.flush()) return true;
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    };
    for (const std::string& name : gf::SaveRecordNames()) {
        if (name == "large") continue;
        if (!write("grillfield-" + name,
                   gf::GameDataSerializer::Serialize(gf::MakeSaveRecord(name))))
            return 1;
    }
    int n = 0;
    for (const gf::HostileSave& h : gf::HostileSaves(4 << 10))
        if (!write("hostile-" + std::to_string(++n), h.bytes)) return 1;
    return 0;
}
