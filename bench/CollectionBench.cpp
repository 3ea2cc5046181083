// Loading a large collection file: a generated collection of several thousand levels.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "records/Collection.h"

namespace {

constexpr int LevelCount = 6000;

// Rooms of varying size, each with a person, a few boxes and as many targets, and a title line.
std::string CollectionText() {
    std::string text = "Title: Generated benchmark levels\r\nAuthor: Zelvorin team\r\n\r\n";
    for (int n = 0; n < LevelCount; ++n) {
        const int columns = 6 + n % 11;
        const int rows = 4 + n % 9;
        std::string wall = " ";
        for (int c = 0; c < columns + 1; ++c) wall += "# ";
        text += wall + "\r\n";
        for (int r = 0; r < rows; ++r) {
            std::string row = r % 2 == 0 ? "# " : " # ";
            for (int c = 0; c < columns; ++c) {
                char cell = ' ';
                if (r == rows / 2 && c == 0) cell = '@';
                else if ((r * 7 + c * 3 + n) % 13 == 0) cell = '$';
                else if ((r * 5 + c * 11 + n) % 13 == 0) cell = '.';
                row += cell;
                row += ' ';
            }
            text += row + "#\r\n";
        }
        text += wall + "\r\nTitle: Room " + std::to_string(n + 1) + "\r\n\r\n";
    }
    return text;
}

class GeneratedCollection : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override {
        if (!path.empty()) return;
        path = (std::filesystem::temp_directory_path() /
                ("zelvorin-bench-" + std::to_string(::getpid()) + ".fvs"))
                   .string();
        std::ofstream(path, std::ios::binary) << CollectionText();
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
