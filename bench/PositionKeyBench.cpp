// How long the position key of a large level takes, the first time a record is looked up or stored for it:
// a room with pillars, a room as large as a level may be, and corridors longer than any level may be,
// which cost as much as their cells whichever way they are turned.
#include "board/Board.h"
#include "board/PositionKey.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A square room in the collection format with pillars, boxes and targets scattered over it; inner + 2
// cells across with its walls.
std::unique_ptr<Board> Room(int inner) {
    std::vector<std::string> rows;
    for (int row = 0; row < inner + 2; ++row) {
        std::string text = row % 2 == 0 ? " " : "";
        for (int col = 0; col < inner + 2; ++col) {
            const bool ring = row == 0 || col == 0 || row == inner + 1 || col == inner + 1;
            const int spot = (row * 7 + col * 13) % 23;
            char c = ring || spot == 0 ? '#' : spot == 5 ? '$' : spot == 9 ? '.' : '-';
            if (row == inner / 2 && col == inner / 2) c = '@';
            text += c;
            text += ' ';
        }
        rows.push_back(text);
    }
    return BuildBoard(rows, 1);
}

// A one-cell-high corridor of length cells with a box and a target, put together cell by cell: the
// collection loader refuses levels this long.
std::unique_ptr<Board> Corridor(int length) {
    auto board = std::make_unique<Board>();
    board->width = length + 2;
    board->height = 3;
    board->cells.assign(static_cast<std::size_t>(board->width) * 3, WallCode);
    for (int x = 1; x <= length; ++x) board->cells[static_cast<std::size_t>(board->width + x)] = 0;
    board->cells[static_cast<std::size_t>(board->width + 2)] |= BoxBit;
    board->cells[static_cast<std::size_t>(board->width + length)] |= TargetBit;
    board->personCell = board->width + 1;
    return board;
}

void MeasureKey(benchmark::State& state, const Board* board) {
    if (!board || board->personCell < 0) {
        state.SkipWithError("the level did not build");
        return;
    }
    for (auto _ : state) {
        const PositionKey key = board->ComputeKey();
        benchmark::DoNotOptimize(key.picture.data());
    }
    state.counters["keyBytes"] = board->ComputeKey().length;
}

void BM_ComputeKeyLargeRoom(benchmark::State& state) { MeasureKey(state, Room(60).get()); }
BENCHMARK(BM_ComputeKeyLargeRoom)->Unit(benchmark::kMicrosecond);

void BM_ComputeKeyLargestRoom(benchmark::State& state) { MeasureKey(state, Room(MaxLevelSide - 2).get()); }
BENCHMARK(BM_ComputeKeyLargestRoom)->Unit(benchmark::kMillisecond);

void BM_ComputeKeyCorridor(benchmark::State& state) {
    MeasureKey(state, Corridor(static_cast<int>(state.range(0))).get());
}
BENCHMARK(BM_ComputeKeyCorridor)->Arg(4000)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond);

}  // namespace
