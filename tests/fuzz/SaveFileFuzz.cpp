// Feeds arbitrary bytes to the save file reader. Whatever the bytes, the reader must return a
// record or an error without a crash, a leak or undefined behaviour; and every record it returns
// must save as a file that loads (whatever the budget of the smaller file) to the same record,
// which saves as the very same bytes; and a save taken of it in a frame (SaveSnapshot) writes
// those bytes too, whatever the record shares.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "core/GameDataSerializer.h"
#include "core/SaveSnapshot.h"
#include "platform/log.h"

// What a load repairs (a cell of an unknown state) is logged; the fuzzer has no use for it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gf::Log::SetSink([](const gf::LogEntry&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Read as the game reads its save: the bytes handed over and let go once the stream is read.
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::shared_ptr<gf::GameData> loaded =
        gf::GameDataSerializer::Deserialize(std::move(bytes), error);
    if (!loaded) {
        if (error.empty()) {
            std::fprintf(stderr, "a failed load without a message\n");
            std::abort();
        }
        return 0;
    }
    const std::string saved = gf::GameDataSerializer::Serialize(*loaded);
    std::shared_ptr<gf::GameData> again = gf::GameDataSerializer::Deserialize(saved, error);
    if (!again) {
        std::fprintf(stderr, "a loaded record saves as a file that fails to load: %s\n",
                     error.c_str());
        std::abort();
    }
    if (gf::GameDataSerializer::Serialize(*again) != saved) {
        std::fprintf(stderr, "a record changes on its way through a save and a load\n");
        std::abort();
    }
    if (gf::SaveSnapshot::Take(*loaded, nullptr)->RecordBytes() != saved) {
        std::fprintf(stderr, "a save taken in a frame writes other bytes than the record\n");
        std::abort();
    }
    return 0;
}
