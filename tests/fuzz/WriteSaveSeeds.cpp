// Writes the shared save records (all but the large one, which is too big to mutate quickly) as
// save files into a folder, one file per record: the fuzzer's starting corpus.
//   write_save_seeds DIR
#include <cstdio>
#include <fstream>
#include <string>

#include "core/GameDataSerializer.h"
#include "support/SaveRecords.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_save_seeds DIR\n");
        return 2;
    }
    for (const std::string& name : gf::SaveRecordNames()) {
        if (name == "large") continue;
        const std::string path = std::string(argv[1]) + "/grillfield-" + name + ".tarvo";
        std::ofstream out(path, std::ios::binary);
        out << gf::GameDataSerializer::Serialize(gf::MakeSaveRecord(name));
        if (!out.flush()) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
