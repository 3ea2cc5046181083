// Open, lookup and store on a crafted record file whose 256 roots all lead into one chain of empty
// records: the work must grow with the records visited, not with their square.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "board/Board.h"
#include "records/PlayerFile.h"
#include "records/RecordCache.h"

namespace fs = std::filesystem;

namespace {

void Put32(std::vector<char>& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
}

// A valid header whose roots all name the first of count empty records, each linking to the next on both
// sides, with parent fields 0.
std::string ChainFile(int count) {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    const std::string path = (base / ("zelvorin-chain-" + std::to_string(::getpid()) + "-" +
                                      std::to_string(count) + ".fvpr")).string();
    fs::remove(path);
    {
        PlayerFile file;
        file.Create(path);
    }
    std::vector<char> bytes(static_cast<std::size_t>(HeaderSize) + static_cast<std::size_t>(count) * RecordHeadSize);
    std::ifstream(path, std::ios::binary).read(bytes.data(), HeaderSize);
    for (int bucket = 0; bucket < 256; ++bucket) Put32(bytes, 256 + 4 * static_cast<std::size_t>(bucket), HeaderSize);
    for (int i = 0; i + 1 < count; ++i) {
        const auto at = static_cast<std::size_t>(HeaderSize + i * RecordHeadSize);
        Put32(bytes, at, static_cast<std::uint32_t>(at + RecordHeadSize));
        Put32(bytes, at + 4, static_cast<std::uint32_t>(at + RecordHeadSize));
    }
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::unique_ptr<Board> Level() {
    std::vector<std::string> rows = {"# # # # # # #", " # @ - $ - . #", "# # # # # # #"};
    return BuildBoard(rows, 1);
}

void BM_ChainLookup(benchmark::State& state) {
    const std::string path = ChainFile(static_cast<int>(state.range(0)));
    const auto level = Level();
    PlayerFile file;
    file.Open(path, PlayerFile::Mode::ReadOnly);
    std::string out;
    for (auto _ : state) {
        RecordCache record;
        file.Lookup(*level, record, out);
        benchmark::DoNotOptimize(out.data());
    }
    file.Close();
    fs::remove(path);
}
BENCHMARK(BM_ChainLookup)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Each store gets the crafted file afresh: its open, its walk and its writes are what is timed.
void BM_ChainOpenAndStore(benchmark::State& state) {
    const std::string crafted = ChainFile(static_cast<int>(state.range(0)));
    const std::string path = crafted + ".copy";
    const auto level = Level();
    for (auto _ : state) {
        state.PauseTiming();
        fs::copy_file(crafted, path, fs::copy_options::overwrite_existing);
        state.ResumeTiming();
        PlayerFile file;
        file.Open(path);
        RecordCache record;
        benchmark::DoNotOptimize(file.Store(*level, record, "rRR"));
    }
    fs::remove(path);
    fs::remove(crafted);
}
BENCHMARK(BM_ChainOpenAndStore)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
