// Loading a large collection file: a generated collection of several thousand levels.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchLevels.h"
#include "records/Collection.h"

namespace {

constexpr int LevelCount = 6000;

class GeneratedCollection : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override {
        if (!path.empty()) return;
        path = (std::filesystem::temp_directory_path() /
                ("zelvorin-bench-" + std::to_string(::getpid()) + ".fvs"))
                   .string();
        std::ofstream(path, std::ios::binary) << GeneratedCollectionText(LevelCount);
    }
    // The file is kept for every run of the benchmark and removed at exit.
    static std::string path;
};

std::string GeneratedCollection::path;

struct RemoveAtExit {
    ~RemoveAtExit() {
        if (!GeneratedCollection::path.empty()) std::remove(GeneratedCollection::path.c_str());
    }
} removeAtExit;

// Loads path once an iteration and reports levels and bytes a second; an error when it held fewer levels.
std::int64_t TimeLoads(benchmark::State& state, const std::string& path, std::int64_t expected) {
    std::int64_t levels = 0;
    for (auto _ : state) {
        Collection collection;
        collection.Load(path);
        levels = collection.SlotCount() - 1;
        benchmark::DoNotOptimize(levels);
    }
    if (levels != expected) state.SkipWithError("the collection did not load completely");
    state.counters["levels/s"] =
        benchmark::Counter(static_cast<double>(levels) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(std::filesystem::file_size(path)) *
                            static_cast<std::int64_t>(state.iterations()));
    return levels;
}

BENCHMARK_F(GeneratedCollection, Load)(benchmark::State& state) {
    state.counters["levels"] = static_cast<double>(TimeLoads(state, path, LevelCount));
}

// A file of the smallest levels, a kind the loader must read at the rate of the bytes: each level costs
// its own few rows, never a call to the system or a table of its own.
void BM_LoadTinyLevels(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("zelvorin-bench-tiny-" + std::to_string(::getpid()) + ".fvs"))
                                 .string();
    {
        std::ofstream out(path, std::ios::binary);
        for (int n = 1; n <= count; ++n) out << " # # # #\n# @ $ . #\n # # # #\nTitle: " << n << "\n";
    }
    TimeLoads(state, path, count);
    std::remove(path.c_str());
}

BENCHMARK(BM_LoadTinyLevels)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
