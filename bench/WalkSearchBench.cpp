// How long a click-to-walk path and a walk hint map take on the largest boards we expect.
#include "board/Board.h"
#include "BenchLevels.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// A 60 x 60 room drawn in the collection format, with walls scattered over it like pillars.
std::vector<std::string> LargeRoomRows() {
    constexpr int Inner = 60;
    std::vector<std::string> rows;
    for (int row = 0; row < Inner + 2; ++row) {
        std::string text = row % 2 == 0 ? " " : "";
        for (int col = 0; col < Inner + 2; ++col) {
            const bool ring = row == 0 || col == 0 || row == Inner + 1 || col == Inner + 1;
            const bool pillar = (row * 7 + col * 13) % 11 == 0 && !(row == 1 && col == 1);
            char c = ring || pillar ? '#' : '-';
            if (row == 1 && col == 1) c = '@';
            text += c;
            text += ' ';
        }
        rows.push_back(text);
    }
    return rows;
}

struct Walk {
    std::unique_ptr<Board> board;
    std::int32_t target = -1;  // the open cell farthest from the person
};

Walk Prepare(std::unique_ptr<Board> board) {
    Walk walk;
    if (!board || board->personCell < 0) return walk;
    const CellMap map = board->DistanceMap(board->personCell);
    std::int32_t farthest = 0;
    for (std::size_t i = 0; i < map.size(); ++i)
        if (map[i] > farthest) {
            farthest = map[i];
            walk.target = static_cast<std::int32_t>(i);
        }
    walk.board = std::move(board);
    return walk;
}

const Walk& LargeRoom() {
    static const Walk walk = [] {
        std::vector<std::string> rows = LargeRoomRows();
        return Prepare(BuildBoard(rows, 1));
    }();
    return walk;
}

// The largest level of the bundled collection, when it is there.
const Walk& LargestBundledLevel() {
    static const Walk walk = [] {
        std::unique_ptr<Board> board = LoadLargestBundledLevel();
        if (!board) return Walk{};
        // Boxes can wall the person in at the start; without them the walks span the whole area.
        for (std::uint8_t& cell : board->cells)
            if (cell != OutsideCode) cell &= static_cast<std::uint8_t>(~BoxBit);
        return Prepare(std::move(board));
    }();
    return walk;
}

void RunWalkPath(benchmark::State& state, const Walk& walk) {
    if (!walk.board || walk.target < 0) {
        state.SkipWithError("level not available");
        return;
    }
    std::string text;
    for (auto _ : state) {
        benchmark::DoNotOptimize(walk.board->WalkPath(walk.board->personCell, walk.target, text));
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["steps"] = static_cast<double>(text.size());
}

void RunDistanceMap(benchmark::State& state, const Walk& walk) {
    if (!walk.board) {
        state.SkipWithError("level not available");
        return;
    }
    for (auto _ : state) {
        CellMap map = walk.board->DistanceMap(walk.board->personCell);
        benchmark::DoNotOptimize(map.data());
    }
    state.counters["cells"] = static_cast<double>(walk.board->Size());
}

void BM_WalkPathLargeRoom(benchmark::State& state) { RunWalkPath(state, LargeRoom()); }
void BM_DistanceMapLargeRoom(benchmark::State& state) { RunDistanceMap(state, LargeRoom()); }
void BM_WalkPathLargestBundledLevel(benchmark::State& state) { RunWalkPath(state, LargestBundledLevel()); }
void BM_DistanceMapLargestBundledLevel(benchmark::State& state) { RunDistanceMap(state, LargestBundledLevel()); }

}  // namespace

BENCHMARK(BM_WalkPathLargeRoom);
BENCHMARK(BM_DistanceMapLargeRoom);
BENCHMARK(BM_WalkPathLargestBundledLevel);
BENCHMARK(BM_DistanceMapLargestBundledLevel);
