// A load never holds more of the heap than the budget GameDataSerializer.h documents: four
// times the file, a hundred bytes for each object in a member or element, the copies of its long
// names and a few kilobytes. The objects are counted here from the stream itself, and the heap
// from the allocator, so a loader that counts less than it allocates is caught.
#include <gtest/gtest.h>

#include <string>

#include "core/GameDataSerializer.h"
#include "platform/log.h"
#include "platform/nrbf.h"
#include "support/CountingHeap.h"
#include "support/HostileSaves.h"
#include "support/SaveRecords.h"

namespace gf {
namespace {

constexpr int64_t kPerFileByte = 4;
constexpr int64_t kPerObjectValue = 100;
constexpr int64_t kSlack = 24 << 10;

// The documented budget of a file: what its objects in members and elements and its names
// once copied may take, on top of four times its length.
int64_t DocumentedBudget(const std::string& bytes, const GameData& loaded) {
    NrbfDocument doc;
    EXPECT_EQ(NrbfReader::Read(bytes, doc), "");
    int64_t objects = 0;
    for (const NrbfValue& v : doc.values) objects += v.IsObject() ? 1 : 0;
    int64_t copies = 0;
    auto name = [&](const std::string& s) {
        if (s.size() >= sizeof(std::string) / 2) copies += static_cast<int64_t>(s.size()) + 1;
    };
    if (loaded.UnlockedItems)
        for (const std::string& s : *loaded.UnlockedItems) name(s);
    if (loaded.UpgradeData)
        for (const auto& e : *loaded.UpgradeData) name(e.key);
    if (loaded.playerName) name(*loaded.playerName);
    if (loaded.version) name(*loaded.version);
    return kPerFileByte * static_cast<int64_t>(bytes.size()) + kPerObjectValue * objects + copies +
           kSlack;
}

struct Counted {
    std::shared_ptr<GameData> record;
    int64_t peak = 0;
};

Counted CountedLoad(const std::string& bytes) {
    std::string error;
    heap::Start();
    Counted c;
    {
        std::string file = bytes;  // the file's bytes count, as the game reads them into memory
        c.record = GameDataSerializer::Deserialize(std::move(file), error);
    }
    c.peak = heap::Stop();
    EXPECT_NE(c.record, nullptr) << error;
    return c;
}

// Upgrade tiers under many names: a dictionary whose every pair after the first names its class
// by id, a few bytes a pair that each make an entry of the dictionary.
GameData CheapPairs(int32_t n) {
    GameData d;
    for (int32_t i = 0; i < n; ++i) d.UpgradeData->Set("u" + std::to_string(i), i);
    return d;
}

TEST(LoadMemoryTest, ALoadHoldsNoMoreThanItsDocumentedBudget) {
    Log::SetSink([](const LogEntry&) {});
    struct Case {
        std::string name;
        std::string bytes;
    };
    std::vector<Case> cases = {
        {"a large dictionary of cheap pairs", GameDataSerializer::Serialize(CheapPairs(50000))},
        {"the large record", GameDataSerializer::Serialize(MakeSaveRecord("large"))},
    };
    for (const HostileSave& h : HostileSaves(256 << 10))
        if (h.refusal.empty()) cases.push_back({h.name, h.bytes});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " at " + std::to_string(c.bytes.size()) + " bytes");
        const Counted load = CountedLoad(c.bytes);
        if (!load.record) continue;
        const int64_t budget = DocumentedBudget(c.bytes, *load.record);
        EXPECT_LE(load.peak, budget);
        std::printf("%-60s file %9zu  peak heap %10lld  budget %10lld\n", c.name.c_str(),
                    c.bytes.size(), static_cast<long long>(load.peak),
                    static_cast<long long>(budget));
    }
    Log::SetSink({});
}

}  // namespace
}  // namespace gf
