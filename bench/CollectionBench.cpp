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

BENCHMARK_F(GeneratedCollection, Load)(benchmark::State& state) {
    std::int64_t levels = 0;
    for (auto _ : state) {
        Collection collection;
        collection.Load(path);
        levels = collection.SlotCount() - 1;
        benchmark::DoNotOptimize(levels);
    }
    if (levels != LevelCount) state.SkipWithError("the generated collection did not load completely");
    state.counters["levels"] = static_cast<double>(levels);
    state.counters["levels/s"] =
        benchmark::Counter(static_cast<double>(levels) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(std::filesystem::file_size(path)) *
                            static_cast<std::int64_t>(state.iterations()));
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
    std::int64_t levels = 0;
    for (auto _ : state) {
        Collection collection;
        collection.Load(path);
        levels = collection.SlotCount() - 1;
        benchmark::DoNotOptimize(levels);
    }
    if (levels != count) state.SkipWithError("the tiny levels did not load completely");
    state.counters["levels/s"] =
        benchmark::Counter(static_cast<double>(levels) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(std::filesystem::file_size(path)) *
                            static_cast<std::int64_t>(state.iterations()));
    std::remove(path.c_str());
}

BENCHMARK(BM_LoadTinyLevels)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
