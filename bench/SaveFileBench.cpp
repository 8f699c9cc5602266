// Saving and loading a large farm: every cell of a 100x100 field, 2,500 crops of four cells
// each, 1,000 unlocked names and 1,000 entries in each event list (the "large" record the Mono
// peer builds too; bench/save-vs-mono.sh prints both side by side).
//
// The in-memory pair is the format's own work; the file pair is what the game does (the file
// pair's save includes the flush to disk). The file load also reports the peak of heap bytes
// one load holds above what was held before it started (the file's bytes, the reader's work
// and the record it returns), against the file's size.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "BenchDataFolder.h"
#include "core/GameDataSerializer.h"
#include "core/SaveLoadController.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/log.h"
#include "support/CountingHeap.h"
#include "support/HostileSaves.h"
#include "support/SaveRecords.h"

namespace gf {
namespace {

const GameData& Large() {
    static const GameData record = MakeSaveRecord("large");
    return record;
}

void BM_SaveLargeToBytes(benchmark::State& state) {
    const GameData& record = Large();
    size_t size = 0;
    for (auto _ : state) {
        std::string bytes = GameDataSerializer::Serialize(record);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["file_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_SaveLargeToBytes)->Unit(benchmark::kMillisecond);

void BM_LoadLargeFromBytes(benchmark::State& state) {
    const std::string bytes = GameDataSerializer::Serialize(Large());
    std::string error;
    for (auto _ : state) {
        auto loaded = GameDataSerializer::Deserialize(bytes, error);
        if (!loaded) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(loaded.get());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_LoadLargeFromBytes)->Unit(benchmark::kMillisecond);

void BM_SaveLargeFile(benchmark::State& state) {
    BenchDataFolder folder("grillfield-bench");
    const GameData& record = Large();
    ScopedLogCapture log;
    for (auto _ : state) SaveLoadController::SaveData(record);
    if (log.Count(LogLevel::Exception) != 0) state.SkipWithError("a save failed");
}
BENCHMARK(BM_SaveLargeFile)->Unit(benchmark::kMillisecond);

// The same save as the window's game makes it: what the frame that saves pays (the record read
// into bytes and handed to the writer thread); the write itself is waited for untimed.
void BM_SaveLargeFileOnTheWriterThread(benchmark::State& state) {
    BenchDataFolder folder("grillfield-bench");
    Files::SetWriterThread(true);
    const GameData& record = Large();
    ScopedLogCapture log;
    for (auto _ : state) {
        SaveLoadController::SaveData(record);
        state.PauseTiming();
        Files::Wait();
        state.ResumeTiming();
    }
    Files::SetWriterThread(false);
    if (log.Count(LogLevel::Exception) != 0) state.SkipWithError("a save failed");
}
BENCHMARK(BM_SaveLargeFileOnTheWriterThread)->Unit(benchmark::kMillisecond);

void BM_LoadLargeFile(benchmark::State& state) {
    BenchDataFolder folder("grillfield-bench");
    SaveLoadController::SaveData(Large());
    const auto fileBytes =
        static_cast<double>(std::filesystem::file_size(SaveLoadController::SavePath()));
    // One counted load first: the peak of the heap it holds above what was held before it.
    heap::Start();
    std::shared_ptr<GameData> counted = SaveLoadController::LoadData();
    const int64_t peak = heap::Stop();
    if (!counted) {
        state.SkipWithError("the load failed");
        return;
    }
    counted.reset();
    for (auto _ : state) {
        std::shared_ptr<GameData> loaded = SaveLoadController::LoadData();
        if (!loaded) {
            state.SkipWithError("the load failed");
            break;
        }
        benchmark::DoNotOptimize(loaded.get());
    }
    state.counters["file_bytes"] = fileBytes;
    state.counters["peak_heap_bytes"] = static_cast<double>(peak);
    state.counters["peak_per_file_byte"] = static_cast<double>(peak) / fileBytes;
}
BENCHMARK(BM_LoadLargeFile)->Unit(benchmark::kMillisecond);

// A hostile file loaded from its bytes: the peak of the heap one load holds, the file's bytes
// included, against the file's size. The load may refuse the file; it must not cost more.
void BM_LoadHostile(benchmark::State& state, const std::string& bytes) {
    std::string error;
    heap::Start();
    {
        std::string file = bytes;
        auto loaded = GameDataSerializer::Deserialize(std::move(file), error);
        benchmark::DoNotOptimize(loaded.get());
    }
    const int64_t peak = heap::Stop();
    for (auto _ : state) {
        auto loaded = GameDataSerializer::Deserialize(bytes, error);
        benchmark::DoNotOptimize(loaded.get());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
    state.counters["peak_heap_bytes"] = static_cast<double>(peak);
    state.counters["peak_per_file_byte"] =
        static_cast<double>(peak) / static_cast<double>(bytes.size());
}

// The shapes at the size of a small save and of a large farm's.
const bool kHostileRegistered = [] {
    for (size_t size : {size_t{8} << 10, size_t{1} << 20})
        for (const HostileSave& h : HostileSaves(size)) {
            const std::string name =
                "BM_LoadHostile/" + std::to_string(size >> 10) + "KB/" + h.name;
            benchmark::RegisterBenchmark(name.c_str(), BM_LoadHostile, h.bytes)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
        }
    return true;
}();

}  // namespace
}  // namespace gf
