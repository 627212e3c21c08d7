// The cost of saving: a progress record with 10,000 small entries (the size of the level
// table) written as text, nested as a string in the save dictionary, read back, and written to
// disk atomically. Each should stay well under a tenth of a 60 fps frame (1.67 ms).

#include "engine/io/DataFolder.h"
#include "engine/io/JsonRecord.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace benchio {

// Builds one repeatable progress record and times four uses of it: turning it into text, wrapping
// that text in a save dictionary, parsing it back and writing it to disk. The record, or its text,
// is prepared before each timed loop, so only the step under test is measured. ZEP_RECORD names
// the fields that the JSON calls work on.
struct LevelEntry {
    bool IsUnlocked = false;
    int Star = 0;
    std::int64_t Score = 0;
    bool IsFirstPlay = true;
    std::int16_t MoveBuyLost = 0;
    float BestTime = 0.0f;
};
ZEP_RECORD(LevelEntry, IsUnlocked, Star, Score, IsFirstPlay, MoveBuyLost, BestTime)

struct Progress {
    int currentSaveVersion = 1;
    std::vector<LevelEntry> Levels;
};
ZEP_RECORD(Progress, currentSaveVersion, Levels)

Progress MakeProgress() {
    Progress p;
    p.Levels.resize(10000);
    for (int i = 0; i < 10000; ++i) {
        auto& level = p.Levels[static_cast<std::size_t>(i)];
        // Entry 2999 is the last one played: 2999 % 4 gives 3 stars and the score is 2,999,037.
        // Entry 3000 is locked with zero stars, score and time.
        level.IsUnlocked = i < 3000;
        level.Star = i < 3000 ? i % 4 : 0;
        level.Score = i < 3000 ? 1000LL * i + 37 : 0;
        level.IsFirstPlay = i >= 3000;
        level.MoveBuyLost = static_cast<std::int16_t>(i % 3);
        level.BestTime = i < 3000 ? 12.5f + static_cast<float>(i) * 0.01f : 0.0f;
    }
    return p;
}

void BM_SerialiseProgress(benchmark::State& state) {
    const Progress p = MakeProgress();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = engine::ToJson(p);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    // The record never changes, so the last text's size stands for every iteration.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_SerialiseProgress)->Unit(benchmark::kMillisecond);

// The save path proper: the record text, then the file dictionary holding it as a string.
void BM_SerialiseSaveFile(benchmark::State& state) {
    const Progress p = MakeProgress();
    std::size_t bytes = 0;
    for (auto _ : state) {
        engine::SerializableDict<std::string, std::string> file;
        // The record's text becomes a string value here, so the outer ToJson must escape its
        // quotes; both passes are timed.
        file.Set("GameDataSave", engine::ToJson(p));
        file.Set("ads", "{\"RemoveAds\":false}");
        std::string text = engine::ToJson(file);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SerialiseSaveFile)->Unit(benchmark::kMillisecond);

void BM_ReadProgress(benchmark::State& state) {
    const std::string text = engine::ToJson(MakeProgress());
    for (auto _ : state) {
        // A fresh record each time, so no pass reuses the level storage of the one before; its
        // destruction is timed too.
        Progress p;
        benchmark::DoNotOptimize(engine::FromJson(text, p));
        benchmark::DoNotOptimize(p.Levels.data());
    }
}
BENCHMARK(BM_ReadProgress)->Unit(benchmark::kMillisecond);

void BM_AtomicWriteProgress(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "zep-bench-io-XXXXXX").string();
    // mkdtemp replaces the X's in place, so afterwards the string holds the real folder name.
    if (!::mkdtemp(folder.data())) {
        state.SkipWithError("no temp folder");
        return;
    }
    const std::filesystem::path file = std::filesystem::path(folder) / "save.dat";
    const std::string text = engine::ToJson(MakeProgress());
    for (auto _ : state) {
        if (!engine::DataFolder::AtomicWrite(file, text)) {
            state.SkipWithError("write failed");
            // SkipWithError does not leave the loop by itself; breaking out, not returning, lets
            // the folder be removed below.
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    std::error_code ec;
    // The error_code overload reports a failed removal through ec instead of throwing.
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_AtomicWriteProgress)->Unit(benchmark::kMillisecond);

}  // namespace benchio
