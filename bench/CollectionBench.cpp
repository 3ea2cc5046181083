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

}  // namespace
