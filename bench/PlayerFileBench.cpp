// Record lookup and store on a player file that already holds 20,000 records.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <random>
#include <set>
#include <sstream>
#include <tuple>

#include "board/Board.h"
#include "records/PlayerFile.h"
#include "records/RecordCache.h"

namespace fs = std::filesystem;

namespace {

constexpr int StoredLevels = 20000;
constexpr int SpareLevels = 6000;

// A level with its record cache, its key made in advance so that the benchmarks time the file alone.
struct Keyed {
    std::unique_ptr<Board> board;
    RecordCache record;
};

// One generated level: a room with scattered walls and a box one push from its target, and the same
// level with the person one cell further left.
struct Generated {
    Keyed level;
    Keyed moved;
};

Keyed Build(const std::vector<std::string>& text) {
    std::vector<std::string> rows = text;
    Keyed keyed{BuildBoard(rows, 1), {}};
    if (keyed.board && keyed.board->personCell >= 0) keyed.record.key = keyed.board->ComputeKey();
    return keyed;
}

std::vector<std::string> RoomText(std::mt19937& random, bool movedPerson) {
    const int width = 5 + static_cast<int>(random() % 8);
    const int height = 2 + static_cast<int>(random() % 5);
    const int lineRow = 1 + static_cast<int>(random() % static_cast<unsigned>(height));
    const int lineCol = 1 + static_cast<int>(random() % static_cast<unsigned>(width - 3));
    std::vector<std::string> rows;
    for (int y = 0; y < height + 2; ++y) {
        std::string row = y % 2 ? " " : "";
        for (int x = 0; x < width + 2; ++x) {
            char c = random() % 6 == 0 ? '#' : '-';
            if (y == 0 || y == height + 1 || x == 0 || x == width + 1) c = '#';
            if (y == lineRow && x >= lineCol && x < lineCol + 4) c = "-@$."[x - lineCol];
            row += c;
            row += ' ';
        }
        rows.push_back(row);
    }
    if (movedPerson) {
        std::string& row = rows[static_cast<std::size_t>(lineRow)];
        const std::size_t at = row.find('@');
        row[at] = '-';
        row[at - 2] = '@';
    }
    return rows;
}

// The file and its levels, made once for all benchmarks of this file.
struct Setup {
    fs::path folder;
    std::string path;
    PlayerFile file;
    std::vector<Generated> stored;
    std::vector<Keyed> spare;

    Setup() {
        // A memory-backed folder keeps the 20,000 flushes of the set-up quick; disk cost is measured apart.
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        folder = base / ("zelvorin-bench-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        path = (folder / "bench.fvpr").string();
        fs::remove(path);
        file.Create(path);

        std::mt19937 random(12345);
        std::set<std::tuple<int, int, std::vector<std::uint8_t>>> seen;
        while (static_cast<int>(stored.size() + spare.size()) < StoredLevels + SpareLevels) {
            std::mt19937 again = random;
            Keyed level = Build(RoomText(random, false));
            const PositionKey& key = level.record.key;
            if (!level.board || key.Empty()) continue;
            if (!seen.insert({key.width, key.height, key.picture}).second) continue;
            if (static_cast<int>(stored.size()) < StoredLevels) {
                Keyed moved = Build(RoomText(again, true));
                file.Store(*level.board, level.record, "lrR");
                stored.push_back({std::move(level), std::move(moved)});
            } else {
                spare.push_back(std::move(level));
            }
        }
    }
    ~Setup() {
        file.Close();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

Setup& Shared() {
    static Setup setup;
    return setup;
}

// The next lookup or store walks the file again.
void Forget(Keyed& level) { level.record.recordPos = level.record.recordCmp = 0; }

void BM_LookupFound(benchmark::State& state) {
    Setup& setup = Shared();
    std::size_t i = 0;
    std::string out;
    for (auto _ : state) {
        Keyed& level = setup.stored[i++ % setup.stored.size()].level;
        Forget(level);
        setup.file.Lookup(*level.board, level.record, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["records"] = StoredLevels;
    // How evenly the generated keys spread over the 256 trees.
    int buckets = 0;
    for (int b = 0; b < 256; ++b) {
        const std::uint8_t* root = setup.file.header.data() + 256 + 4 * b;
        if (root[0] | root[1] | root[2] | root[3]) ++buckets;
    }
    state.counters["buckets"] = buckets;
}
BENCHMARK(BM_LookupFound);

void BM_LookupPersonElsewhere(benchmark::State& state) {
    Setup& setup = Shared();
    std::size_t i = 0;
    std::string out;
    for (auto _ : state) {
        Keyed& level = setup.stored[i++ % setup.stored.size()].moved;
        Forget(level);
        setup.file.Lookup(*level.board, level.record, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_LookupPersonElsewhere);

void BM_LookupMissing(benchmark::State& state) {
    Setup& setup = Shared();
    std::size_t i = 0;
    std::string out;
    for (auto _ : state) {
        Keyed& level = setup.spare[i++ % setup.spare.size()];
        Forget(level);
        setup.file.Lookup(*level.board, level.record, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_LookupMissing);

// Each iteration stores a level the file does not hold yet: a walk, an append, a link and a flush.
void StoreNew(benchmark::State& state, PlayerFile& file, std::size_t first) {
    Setup& setup = Shared();
    std::size_t i = first;
    for (auto _ : state) {
        Keyed& level = setup.spare[i++ % setup.spare.size()];
        Forget(level);
        benchmark::DoNotOptimize(file.Store(*level.board, level.record, "lrR"));
    }
}

void BM_StoreNewInMemoryFolder(benchmark::State& state) {
    StoreNew(state, Shared().file, 0);
}
BENCHMARK(BM_StoreNewInMemoryFolder)->Iterations(3000);

void BM_StoreNewOnDisk(benchmark::State& state) {
    Setup& setup = Shared();
    const fs::path disk = fs::temp_directory_path() / ("zelvorin-bench-disk-" + std::to_string(::getpid()));
    fs::create_directories(disk);
    const fs::path copy = disk / "bench.fvpr";
    setup.file.Close();
    fs::copy_file(setup.path, copy, fs::copy_options::overwrite_existing);
    PlayerFile file;
    if (file.Open(copy.string()) != 0) state.SkipWithError("cannot open the copy on disk");
    StoreNew(state, file, 3000);
    file.Close();
    setup.file.Open(setup.path);
    std::error_code ignored;
    fs::remove_all(disk, ignored);
}
BENCHMARK(BM_StoreNewOnDisk)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Opening for writing walks every tree once, to know the bytes every record claims.
void BM_OpenForWriting(benchmark::State& state) {
    Setup& setup = Shared();
    setup.file.Close();
    for (auto _ : state) {
        PlayerFile file;
        benchmark::DoNotOptimize(file.Open(setup.path));
    }
    setup.file.Open(setup.path);
}
BENCHMARK(BM_OpenForWriting)->Unit(benchmark::kMillisecond);

}  // namespace
